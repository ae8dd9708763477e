object Form1: TForm1
  Left = -$8000000000000000
  Top = $FFFFFFFFFFFFFFFF
  Width = 2147483647
  Height = -2147483648
end
