// Run by localSlots.cs through exec, in the frame of whoever runs it.
%shared = %shared @ "+part";
%fromPart = "part";
