-- 100,000 objects created with a name, found by that name and deleted: the
-- number found, 100000. Objects live in tables by id and by name, as an
-- engine keeps them.
local byId, byName = {}, {}
local nextId = 1

local function create(name)
   local object = {id = nextId, name = name}
   nextId = nextId + 1
   byId[object.id] = object
   byName[name] = object
   return object
end

local function delete(object)
   byId[object.id] = nil
   byName[object.name] = nil
end

local function run()
   local found = 0
   for i = 0, 99999 do
      local object = create("Item" .. i)
      if byName["Item" .. i] then
         found = found + 1
      end
      delete(object)
   end
   return found
end
print(run())
