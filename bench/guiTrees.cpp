// The control trees of the GUI benchmarks.
#include "guiTrees.h"

#include <vector>

namespace
{
// A registered control of the given size and sizing modes, added to parent
// (or left in GuiGroup without one).
GuiControl* makeControl(GuiControl* parent, const Point2I& extent, S32 horizontal, S32 vertical,
                        GuiControlProfile* profile)
{
   GuiControl* control = new GuiControl;
   control->setSizingModes(horizontal, vertical);
   control->setProfile(profile);
   control->addToSimulation();
   // The extent is set before the control joins its parent, so it enters the tree at the size
   // asked for.
   control->setExtent(extent);
   if (parent)
      parent->addObject(control);
   return control;
}
} // namespace

GuiControlProfile* makeModalProfile()
{
   GuiControlProfile* profile = new GuiControlProfile;
   profile->mModal = true;
   profile->addToSimulation();
   return profile;
}

GuiControl* makeWideTree(GuiControlProfile* profile)
{
   // Creation order doubles as the index used to find parents. The vector holds plain pointers, so
   // its end deletes no control.
   std::vector<GuiControl*> controls;
   controls.push_back(makeControl(nullptr, Point2I(4000, 4000), GuiControl::SizingWidth, GuiControl::SizingHeight,
                                  profile));
   for (U32 i = 1; i < 2000; ++i)
   {
      // The quotient is cut to a whole number and stays below i, so the parent already exists: i =
      // 1, 2 and 3 give 0 (the root), i = 4 and 5 give 1, i = 6 and 7 give 2.
      GuiControl* parent = controls[size_t(F32(i - 1) / 2.3f)];
      const bool odd = (i & 1) != 0;
      controls.push_back(makeControl(parent, parent->getExtent() - Point2I(10, 10),
                                     odd ? GuiControl::SizingWidth : GuiControl::SizingRelative,
                                     odd ? GuiControl::SizingRelative : GuiControl::SizingHeight, profile));
   }
   return controls.front();
}

GuiControl* makeChain(U32 depth, GuiControlProfile* profile)
{
   GuiControl* root = makeControl(nullptr, Point2I(4000, 4000), GuiControl::SizingWidth, GuiControl::SizingHeight,
                                  profile);
   GuiControl* parent = root;
   // Control i is asked for 4000 - 10 * i pixels a side, so depth 400 ends at 10. A depth of 0 or
   // 1 gives the root alone.
   for (U32 i = 1; i < depth; ++i)
      parent = makeControl(parent, parent->getExtent() - Point2I(10, 10), GuiControl::SizingWidth,
                           GuiControl::SizingHeight, profile);
   return root;
}
