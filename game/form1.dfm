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
  object DXImageList1: TDXImageList
    DXDraw = DXDraw1
    Items = <
      item
        Name = 'vaisseau'
        PatternHeight = 0
        PatternWidth = 0
        Picture.Data = {@assets/vaisseau.bmp}
        SystemMemory = False
        Transparent = True
        TransparentColor = clBlack
      end
      item
        Name = 'joueur'
        PatternHeight = 0
        PatternWidth = 0
        Picture.Data = {@assets/joueur.bmp}
        SystemMemory = False
        Transparent = True
        TransparentColor = clBlack
      end
      item
        Name = 'laser'
        PatternHeight = 0
        PatternWidth = 0
        Picture.Data = {@assets/laser.bmp}
        SystemMemory = False
        Transparent = True
        TransparentColor = clBlack
      end>
    Left = 32
    Top = 16
  end
  object DXTimer1: TDXTimer
    ActiveOnly = True
    Enabled = True
    Interval = 10
    OnTimer = DXTimer1Timer
  end
  object DXSpriteEngine1: TDXSpriteEngine
    DXDraw = DXDraw1
  end
  object DXInput1: TDXInput
    ActiveOnly = True
    Joystick.BindInputStates = True
    Joystick.Enabled = True
    Joystick.ForceFeedback = False
    Joystick.AutoCenter = True
    Joystick.DeadZoneX = 50
    Joystick.DeadZoneY = 50
    Joystick.DeadZoneZ = 50
    Joystick.ID = 0
    Joystick.RangeX = 1000
    Joystick.RangeY = 1000
    Joystick.RangeZ = 1000
    Keyboard.BindInputStates = True
    Keyboard.Enabled = True
    Keyboard.ForceFeedback = False
    Keyboard.Assigns = {
      4B00000026000000680000004A00000028000000620000004800000025000000
      640000004C00000027000000660000005A000000200000000000000058000000
      0D00000000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000071000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      00000000000000000000000000000000}
    Mouse.BindInputStates = False
    Mouse.Enabled = False
    Mouse.ForceFeedback = False
    UseDirectInput = True
  end
end
