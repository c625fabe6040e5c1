-- 100,000 method calls on one object: 100000.
local Counter = {}
Counter.__index = Counter

function Counter:step(n)
   return n + 1
end

local function run()
   local counter = setmetatable({}, Counter)
   local n = 0
   for i = 0, 99999 do
      n = counter:step(n)
   end
   return n
end
print(run())
