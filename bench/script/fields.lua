-- 100,000 field sets and gets on one object: 100000.
local function run()
   local object = {}
   object.count = 0
   for i = 0, 99999 do
      object.count = object.count + 1
   end
   return object.count
end
print(run())
