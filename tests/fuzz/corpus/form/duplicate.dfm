object Form1: TForm1
  object DXTimer1: TDXTimer
    Interval = 10
  end
  object DXTimer1: TDXTimer
  end
end
