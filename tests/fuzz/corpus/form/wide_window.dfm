object Form1: TForm1
  Left = 229
  Width = 2147483647
  OnCreate = FormCreate
end
