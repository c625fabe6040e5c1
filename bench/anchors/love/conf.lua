-- The LOVE side of bench/loveCompare.sh: an 800 x 600 window without vertical
-- sync; the case and its size come on the command line.
function love.conf(t)
   t.identity = "korval-love-compare"
   t.window.title = "LOVE comparison"
   t.window.width = 800
   t.window.height = 600
   t.window.vsync = 0
   t.modules.audio = false
   t.modules.sound = false
   t.modules.joystick = false
   t.modules.physics = false
end
