object Form1: TForm1
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
object A: TDXTimer
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
