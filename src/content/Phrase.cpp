#include "content/Phrase.h"

Phrase* Phrase::phrase() {
    return stage::createWithInit<Phrase>(&Phrase::init);
}
