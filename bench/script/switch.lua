-- A state machine stepped 3,000,000 times: the state's name picks the next
-- state; the count of each state's visits.
local function run()
   local state = "idle"
   local idle, walk, run_, jump, fall = 0, 0, 0, 0, 0
   for _ = 1, 3000000 do
      if state == "idle" then
         idle = idle + 1
         state = "walk"
      elseif state == "walk" then
         walk = walk + 1
         state = "run"
      elseif state == "run" then
         run_ = run_ + 1
         state = "jump"
      elseif state == "jump" then
         jump = jump + 1
         state = "fall"
      elseif state == "fall" then
         fall = fall + 1
         state = "idle"
      end
   end
   return idle .. " " .. walk .. " " .. run_ .. " " .. jump .. " " .. fall
end
print(run())
