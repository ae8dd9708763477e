object Form1: TForm1
  Left = 229
  Top = 107
  Width = 696
  Height = 480
  Caption = 'Form1'
  Color = clBtnFace
  OldCreateOrder = False
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  object DXDraw1: TDXDraw
    Left = 0
    Top = 0
    Width = 688
    Height = 453
    Align = alClient
    AutoInitialize = True
    AutoSize = True
    Color = clBtnFace
    Display.FixedBitCount = True
    Display.FixedRatio = True
    Display.FixedSize = False
    Options = [doAllowReboot, doWaitVBlank, doCenter, doHardware, doRetainedMode, doSelectDriver, doRGB, doMono, doDither]
    SurfaceWidth = 688
    SurfaceHeight = 453
  end
  object DXTimer1: TDXTimer
    ActiveOnly = True
    Enabled = True
    Interval = 10
    OnTimer = DXTimer1Timer
  end
end
