#pragma once

#include <string>

#include "base/Array.h"
#include "base/Ref.h"
#include "core/Layer.h"
#include "screen/CurrencyLayer.h"
#include "screen/KeyboardLayer.h"
#include "screen/LetterTile.h"
#include "screen/PlayerLayer.h"
#include "screen/SelectionLayer.h"

// The layers of the game scene that the match controller talks to. The
// controller holds the rules; these only present. The header, the action bar
// and the currency bar are layers the scene places; the keyboards sit in its
// keyboard node.
