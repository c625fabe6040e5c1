// Static fields through the console types, dynamic fields with indexed keys,
// and the field queries of SimObject.
%o = new SimObject(FieldsObject) { color = "red"; };
echo("dynamic fields: " @ %o.getDynamicFieldCount() @ " first: " @ %o.getDynamicField(0));
%o.foo[2] = "two";
echo("foo[2] reads as foo2: " @ %o.foo2 @ " and back: " @ %o.foo[2]);
echo("count: " @ %o.getDynamicFieldCount());
%o.color = "";
echo("after removing color: " @ %o.getDynamicFieldCount() @ " [" @ %o.color @ "]");
echo("[" @ %o.getDynamicField(5) @ "]");

echo(%o.getFieldType(canSaveDynamicFields) SPC %o.getFieldType(internalName) SPC "[" @ %o.getFieldType(absent) @ "]");
echo("field count: " @ %o.getFieldCount());
echo(%o.getField(0) SPC %o.getField(4) SPC "[" @ %o.getField(5) @ "]");

%o.internalName = "inner";
echo("internal name: " @ %o.getInternalName() @ " can save: " @ %o.canSaveDynamicFields);
%o.canSaveDynamicFields = "false";
echo("can save: " @ %o.canSaveDynamicFields);
%o.setFieldValue(speed, 12);
echo("speed: " @ %o.getFieldValue(speed) @ " " @ %o.speed);

// Setting parentGroup moves the object into that group.
%g = new SimGroup(FieldsGroup);
%o.parentGroup = FieldsGroup;
echo("in the group: " @ %g.isMember(%o) @ " " @ (%o.getGroup() == %g.getId()) @ " parentGroup: " @ %o.parentGroup);
%o.parentGroup = "noSuchGroup";
echo("still in the group: " @ %g.isMember(%o));
quit();
