// Compiles in the matching layer: it may use the tafel layer below it.
#include "tafel/document.h"

int LayerCheckAllowed() { return quillet::tafel::kFirstSurnameSlot; }
