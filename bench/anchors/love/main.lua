-- Draws one case of bench/loveCompare.sh.
--   love DIR CASE COUNT SHEET [SHOT [FORM]]
-- The measured cases (all but startup) run as fast as they draw and tell
-- the runner where their measured frames begin and end, so that it reads the
-- process's processor time over exactly those frames: after the warm-up
-- they print "counting", draw for the measured seconds
-- (KORVAL_COMPARE_SECONDS, at least 10 frames), then print "median MS p99
-- MS" (of those frames' times) and "frames N ms MS" (with " live L" for
-- particles: the mean of the live counts over those frames), write a
-- screenshot of the next frame to SHOT as PNG, print "shot" and idle until
-- the runner ends them. Standard output is unbuffered for that.
-- Cases (each as its korval twin under bench/scenes/ draws it):
--   sprites  COUNT animated 16 x 16 sprites at fixed-seed random places and
--            rotations inside the window, each cycling the 16 cells of the
--            128 x 128 SHEET at 16 frames per second from a random start and
--            moving at 20 to 60 pixels a second in a random direction,
--            bouncing off the window's edges. FORM "plain" draws them with
--            one love.graphics.draw each (LOVE batches them itself),
--            "batch" refills a SpriteBatch with them every frame and draws
--            it.
--   text     COUNT lines of the same 100 characters in DejaVu Sans at 16
--            pixels at fixed-seed random places inside the window, one
--            love.graphics.print a line (SHEET is not used).
--   tilemap  a COUNT x COUNT map of 32-pixel tiles, each one of the 16 cells
--            of SHEET picked with a fixed seed, scrolled by the view crossing
--            it at 150 x 90 pixels a second; each frame draws the tiles in
--            view, FORM "plain" with one love.graphics.draw a tile, "batch"
--            through a SpriteBatch filled anew with them.
--   particles one ParticleSystem in the middle of the window keeping COUNT
--            particles alive: emitting COUNT / 2 a second that live 2 s,
--            drawn 4 x 4 from the first cell of SHEET, spinning at 180
--            degrees a second and fading out over their life; 3 s of
--            warm-up.
--   level    what korval's level draws in a frame, as its bench scene
--            measured it (COUNT is a file of "name value" lines): two
--            layers of stars scrolling over the whole window, the visible
--            cells of the tile grid (64 x 64 pixels), the visible sprites of
--            each kind at their size in pixels, turning, and explosions
--            bursting at korval's rate in the middle of the window, each as
--            many sparks and flashes of the same sizes and lives as korval's.
--   startup  opens the window, loads every image file named in COUNT (a
--            file of paths), draws the first of them and quits after that
--            first frame is shown; the runner times the whole process.
io.stdout:setvbuf("no")
local warmUp, measured = 2, tonumber(os.getenv("KORVAL_COMPARE_SECONDS") or "") or 8
local started, counting, frames, liveSum, finished, lastFrame = 0, nil, 0, 0, false, nil
local frameTimes = {}
local draw, liveCount

local cases = {}

local function readImage(path)
   local file = assert(io.open(path, "rb"))
   local bytes = file:read("*a")
   file:close()
   return love.graphics.newImage(love.filesystem.newFileData(bytes, path:match("[^/]*$")))
end

-- A cell of the 128 x 128 sheet: 4 x 4 cells of 32 px, numbered from 0
-- along the rows.
local function sheetCell(cell)
   return love.graphics.newQuad((cell % 4) * 32, math.floor(cell / 4) * 32, 32, 32, 128, 128)
end

-- The sheet's 16 cells, by number.
local function sheetCells()
   local quads = {}
   for cell = 0, 15 do
      quads[cell] = sheetCell(cell)
   end
   return quads
end

local spriteHalf = 8

function cases.sprites(count, sheetPath, form)
   local image = readImage(sheetPath)
   local quads = sheetCells()
   local random = love.math.newRandomGenerator(1234)
   local sprites = {}
   for i = 1, count do
      local angle, speed = random:random() * 2 * math.pi, 20 + random:random() * 40
      sprites[i] = {x = spriteHalf + random:random() * (800 - 2 * spriteHalf),
                    y = spriteHalf + random:random() * (600 - 2 * spriteHalf),
                    rotation = random:random() * 2 * math.pi, start = random:random(),
                    vx = math.cos(angle) * speed, vy = math.sin(angle) * speed}
   end
   local batch = form == "batch" and love.graphics.newSpriteBatch(image, count, "stream")
   local previous = nil
   return function(time)
      local elapsed = previous and time - previous or 0
      previous = time
      if batch then
         batch:clear()
      end
      for i = 1, count do
         local s = sprites[i]
         s.x, s.y = s.x + s.vx * elapsed, s.y + s.vy * elapsed
         if (s.x < spriteHalf and s.vx < 0) or (s.x > 800 - spriteHalf and s.vx > 0) then
            s.vx = -s.vx
         end
         if (s.y < spriteHalf and s.vy < 0) or (s.y > 600 - spriteHalf and s.vy > 0) then
            s.vy = -s.vy
         end
         local cell = math.floor((time + s.start) * 16) % 16
         if batch then
            batch:add(quads[cell], s.x, s.y, s.rotation, 0.5, 0.5, 16, 16)
         else
            love.graphics.draw(image, quads[cell], s.x, s.y, s.rotation, 0.5, 0.5, 16, 16)
         end
      end
      if batch then
         love.graphics.draw(batch)
      end
   end
end

function cases.text(count)
   local file = assert(io.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "rb"))
   local bytes = file:read("*a")
   file:close()
   local font = love.graphics.newFont(love.filesystem.newFileData(bytes, "DejaVuSans.ttf"), 16)
   love.graphics.setFont(font)
   local pool = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?"
   local characters = {}
   for i = 0, 99 do
      local at = i % #pool + 1
      characters[#characters + 1] = pool:sub(at, at)
   end
   local line = table.concat(characters)
   local random = love.math.newRandomGenerator(1234)
   local places = {}
   for i = 1, count do
      places[i] = {x = random:random() * 800, y = random:random() * 600}
   end
   return function()
      for i = 1, count do
         love.graphics.print(line, places[i].x, places[i].y)
      end
   end
end

local particleLife = 2

function cases.particles(live, sheetPath)
   local image = readImage(sheetPath)
   local rate = live / particleLife
   local system = love.graphics.newParticleSystem(image, math.ceil(live) + 64)
   system:setQuads(sheetCell(0))
   system:setOffset(16, 16)
   system:setPosition(400, 300)
   system:setEmissionRate(rate)
   system:setParticleLifetime(particleLife)
   system:setSizes(4 / 32)
   system:setSpeed(50)
   system:setSpread(2 * math.pi)
   system:setSpin(math.pi)
   system:setColors(1, 1, 1, 1, 1, 1, 1, 0)
   system:start()
   liveCount = function() return system:getCount() end
   warmUp = 3
   local previous = nil
   return function(time)
      if previous then
         system:update(time - previous)
      end
      previous = time
      love.graphics.draw(system)
   end
end

function cases.tilemap(tiles, sheetPath, form)
   local image = readImage(sheetPath)
   local quads = sheetCells()
   local size = 32
   local random = love.math.newRandomGenerator(1234)
   local map = {}
   for i = 0, tiles * tiles - 1 do
      map[i] = random:random(0, 15)
   end
   local batch = form == "batch" and love.graphics.newSpriteBatch(image, 1024, "stream")
   return function(time)
      local left, top = time * 150, time * 90
      local firstX, firstY = math.floor(left / size), math.floor(top / size)
      love.graphics.push()
      love.graphics.translate(-left, -top)
      if batch then
         batch:clear()
      end
      for y = firstY, math.min(tiles - 1, math.floor((top + 600) / size)) do
         for x = firstX, math.min(tiles - 1, math.floor((left + 800) / size)) do
            local quad = quads[map[y * tiles + x]]
            if batch then
               batch:add(quad, x * size, y * size)
            else
               love.graphics.draw(image, quad, x * size, y * size)
            end
         end
      end
      if batch then
         love.graphics.draw(batch)
      end
      love.graphics.pop()
   end
end

function cases.level(specPath, sheetPath)
   local spec = {}
   for line in io.lines(specPath) do
      local name, value = line:match("^(%S+)%s+(.*)$")
      if name then
         spec[name] = value
      end
   end
   local number = function(name) return tonumber(spec[name] or "0") end
   local image = readImage(sheetPath)
   local cell = sheetCell(0)
   local random = love.math.newRandomGenerator(1234)
   -- Sprites: "sprites COUNTxPIXELS COUNTxPIXELS ...".
   local sprites = {}
   for count, size in (spec.sprites or ""):gmatch("(%d+)x([%d.]+)") do
      for i = 1, tonumber(count) do
         sprites[#sprites + 1] = {x = random:random() * 800, y = random:random() * 600,
                                  rotation = random:random() * 2 * math.pi, scale = tonumber(size) / 32,
                                  spin = (random:random() - 0.5) * 4}
      end
   end
   local tiles = number("tiles")
   local sparks = love.graphics.newParticleSystem(image, 4096)
   sparks:setQuads(cell)
   sparks:setOffset(16, 16)
   sparks:setParticleLifetime(number("sparkLifeMin"), number("sparkLifeMax"))
   sparks:setSizes(number("sparkPixels") / 32)
   sparks:setSpeed(number("sparkSpeedMin"), number("sparkSpeedMax"))
   sparks:setSpread(2 * math.pi)
   sparks:setColors(1, 0.95, 0.6, 1, 1, 0.15, 0, 0)
   local flashes = love.graphics.newParticleSystem(image, 512)
   flashes:setQuads(cell)
   flashes:setOffset(16, 16)
   flashes:setParticleLifetime(number("flashLife"))
   flashes:setSizes(number("flashPixels") / 32)
   flashes:setColors(1, 0.9, 0.7, 0.9, 1, 0.5, 0.2, 0)
   local burstEvery = 1 / math.max(number("bursts"), 0.001)
   local nextBurst, previous = 0, nil
   return function(time)
      local now = love.timer.getTime()
      if previous then
         sparks:update(now - previous)
         flashes:update(now - previous)
      end
      if time >= nextBurst then
         nextBurst = time + burstEvery
         local x, y = 300 + random:random() * 200, 200 + random:random() * 200
         sparks:setPosition(x, y)
         sparks:emit(number("sparks"))
         flashes:setPosition(x, y)
         flashes:emit(number("flashes"))
      end
      -- Two star layers scrolling over the whole window: each is two
      -- window-sized pieces side by side.
      for layer = 1, 2 do
         local x = -((time * 10 * layer) % 800)
         love.graphics.draw(image, cell, x, 0, 0, 800 / 32, 600 / 32)
         love.graphics.draw(image, cell, x + 800, 0, 0, 800 / 32, 600 / 32)
      end
      for i = 0, tiles - 1 do
         love.graphics.draw(image, cell, (i % 14) * 64, math.floor(i / 14) * 64, 0, 2, 2)
      end
      for i = 1, #sprites do
         local s = sprites[i]
         love.graphics.draw(image, cell, s.x, s.y, s.rotation + s.spin * time, s.scale, s.scale, 16, 16)
      end
      love.graphics.setBlendMode("add")
      love.graphics.draw(sparks)
      love.graphics.draw(flashes)
      love.graphics.setBlendMode("alpha")
      previous = now
   end
end

function cases.startup(listPath)
   local images = {}
   for path in io.lines(listPath) do
      images[#images + 1] = readImage(path)
   end
   local drawn = false
   return function()
      if drawn then
         love.event.quit()
         return
      end
      love.graphics.draw(images[1], 0, 0)
      drawn = true
   end
end

-- The case that quits on its own, timed from outside.
local selfTimed = {startup = true}
local name, shotPath

function love.load(args)
   local count, sheet, form
   name, count, sheet, shotPath, form = args[1], tonumber(args[2]) or args[2], args[3], args[4], args[5]
   draw = assert(cases[name], "unknown case " .. tostring(name))(count, sheet, form)
   started = love.timer.getTime()
end

local function writeShot(imageData)
   local file = assert(io.open(shotPath, "wb"))
   file:write(imageData:encode("png"):getString())
   file:close()
   print("shot")
end

-- Sorted frame times: the value at a share of the way up.
local function percentile(sorted, share)
   return sorted[math.max(1, math.ceil(#sorted * share))]
end

function love.draw()
   local now = love.timer.getTime()
   draw(now - started)
   if selfTimed[name] then
      return
   end
   if finished then
      love.timer.sleep(0.1)
   elseif counting then
      frames = frames + 1
      frameTimes[frames] = (now - lastFrame) * 1000
      if liveCount then
         liveSum = liveSum + liveCount()
      end
      if now - counting >= measured and frames >= 10 then
         table.sort(frameTimes)
         print(string.format("median %.2f p99 %.2f", percentile(frameTimes, 0.5), percentile(frameTimes, 0.99)))
         print(string.format("frames %d ms %d", frames, math.floor((now - counting) * 1000 + 0.5)) ..
               (liveCount and string.format(" live %d", math.floor(liveSum / frames + 0.5)) or ""))
         finished = true
         love.graphics.captureScreenshot(writeShot)
      end
   elseif now - started >= warmUp then
      counting = now
      print("counting")
   end
   lastFrame = now
end
