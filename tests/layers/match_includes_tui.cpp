// Must not compile in the matching layer: the data path never sees the toolkit.
#include "tafel/document.h"
#include "tui/screen.h"

int LayerCheckRefused() { return quillet::tafel::kFirstSurnameSlot; }
