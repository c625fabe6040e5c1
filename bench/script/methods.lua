-- 1,000,000 method calls on one object, each adding its argument to a field
-- of the object: 999999.
local Counter = {}
Counter.__index = Counter

function Counter:add(k)
   self.n = self.n + k
end

local function run()
   local counter = setmetatable({n = 0}, Counter)
   for i = 0, 999999 do
      counter:add(i % 3)
   end
   return counter.n
end
print(run())
