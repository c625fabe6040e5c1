// A field changed by arithmetic and written back (%o.f = %o.f + v, %o.f += v,
// %o.f++) selects its object and field once: each form must leave exactly what
// the same steps leave when the object is read through another local, which
// runs every step on its own, whatever the field or the local holds.
function viaSame(%form, %o, %v)
{
   switch$ (%form)
   {
   case "f+v": %o.f = %o.f + %v;
   case "f-v": %o.f = %o.f - %v;
   case "f*v": %o.f = %o.f * %v;
   case "f/v": %o.f = %o.f / %v;
   case "+=": %o.f += %v;
   case "-=": %o.f -= %v;
   case "*=": %o.f *= %v;
   case "/=": %o.f /= %v;
   case "++": %o.f++;
   case "--": %o.f--;
   case "[i]": %o.f[%v] = %o.f[%v] + 1;
   }
}
function viaOther(%form, %o, %v)
{
   %p = %o;
   switch$ (%form)
   {
   case "f+v" or "+=": %o.f = %p.f + %v;
   case "f-v" or "-=": %o.f = %p.f - %v;
   case "f*v" or "*=": %o.f = %p.f * %v;
   case "f/v" or "/=": %o.f = %p.f / %v;
   case "++": %o.f = %p.f + 1;
   case "--": %o.f = %p.f - 1;
   case "[i]": %o.f[%v] = %p.f[%v] + 1;
   }
}
// What a function that ends on the update hands back: the current text.
function lastValue(%o)
{
   %o.f = %o.f + 0.25;
}
function lastValueAssignOp(%o)
{
   %o.f++;
}

// Field values (missing = never set) against each form. "pending" is a whole
// number stored by arithmetic, its digits not yet written.
%forms = "f+v f-v f*v f/v += -= *= /= ++ --";
%starts = "missing\t5\t2.5\tabc\t12abc\t-3\t999999\t16777216\tpending\t1e20";
%a = new ScriptObject();
%b = new ScriptObject();
for (%s = 0; %s < getFieldCount(%starts); %s++)
{
   %start = getField(%starts, %s);
   %line = "";
   for (%w = 0; %w < getWordCount(%forms); %w++)
   {
      %form = getWord(%forms, %w);
      %a.f = "";
      %b.f = "";
      if (%start $= "pending")
      {
         %a.f = 6 + 1;
         %b.f = 6 + 1;
      }
      else if (%start !$= "missing")
      {
         %a.f = %start;
         %b.f = %start;
      }
      viaSame(%form, %a, 4);
      viaOther(%form, %b, 4);
      %same = %a.f $= %b.f && %a.getDynamicFieldCount() == %b.getDynamicFieldCount();
      %line = %line SPC %form @ "=" @ %a.f @ (%same ? "" : "(DIFFERENT: " @ %b.f @ ")");
   }
   echo(%start @ ":" @ %line);
}

// Indexed fields run as compiled; an index left by the statement before
// does not leak into the next one.
%a.f3 = 1;
%b.f3 = 1;
viaSame("[i]", %a, 3);
viaOther("[i]", %b, 3);
%a.g[1] = 7;
%a.f3 = %a.f3 + 1;
%a.g[1] += 1;
%a.f3 += 1;
echo("indexed: " @ %a.f3 SPC %b.f3 SPC %a.g1 SPC %a.getDynamicFieldCount());

// The update's value is the current text a function hands back.
%a.f = 1;
echo("handed back: " @ lastValue(%a) SPC lastValueAssignOp(%a) SPC %a.f);

// Locals holding the object in other ways: as a float, as digits in a text,
// by name, a global, a static field of the class rather than a dynamic one.
%n = new ScriptObject(UpdatedByName);
%n.f = 10;
%asFloat = %n.getId() * 1.0;
%asText = %n.getId() @ "";
%byName = "UpdatedByName";
%asFloat.f = %asFloat.f + 1;
%asText.f += 1;
%byName.f = %byName.f + 1;
$updated = %n;
$updated.f = $updated.f + 1;
$updated.f++;
echo("held as float, text, name, global: " @ %n.f);
%chunk = new TextChunk();
%chunk.textData = 2;
%chunk.textData = %chunk.textData * 3;
%chunk.textData += 1;
echo("static field: " @ %chunk.textData SPC %chunk.getDynamicFieldCount());

// No object behind the local: never one, deleted, then a new one in it.
echo("no object:");
%none = 999999;
%none.f = %none.f + 1;
%none.f += 1;
%empty = "";
%empty.f = %empty.f + 1;
%d = new ScriptObject();
%d.f = 1;
%d.f = %d.f + 1;
%gone = %d;
%d.delete();
echo("deleted:");
%gone.f = %gone.f + 1;
%gone.f++;
echo("a deleted object's field: [" @ %gone.f @ "]");
%gone = new ScriptObject();
%gone.f = %gone.f + 1;
%gone.f++;
echo("a new object in the local: " @ %gone.f);
// Another object deleted between two updates of the same one.
%other = new ScriptObject();
for (%i = 0; %i < 3; %i++)
{
   %gone.f = %gone.f + 10;
   if (%i == 1)
      %other.delete();
}
echo("after another was deleted: " @ %gone.f);

%gone.delete();
%n.delete();
%chunk.delete();
%a.delete();
%b.delete();
quit();
