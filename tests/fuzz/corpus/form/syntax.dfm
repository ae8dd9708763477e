// every kind of value the reader knows
object Form1: TForm1
  Left = $E5
  Top = -107
  Caption = 'Form'#49' ''one'''
    + ' joined'
  Color = clBtnFace
  object DXDraw1: TDXDraw
    Options = [doCenter, doWaitVBlank]
    Display.FixedSize = False
  end
  object DXTimer1: TDXTimer
    Interval = +10
    OnTimer = DXTimer1Timer
  end
  object DXImageList1: TDXImageList
    DXDraw = DXDraw1
    Items = <
      item
        Name = 'laser'
        Picture.Data = {0454444942}
      end
      item
      end>
  end
  object DXInput1: TDXInput
    Keyboard.Assigns = {0A0B}
    Options = []
  end
end
