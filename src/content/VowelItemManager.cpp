/*
 * Finds vowel items in a shared catalogue by their full product code. The letter getters and
 * getByLetter only build that code, and getVowelItem does the lookup for them.
 */
#include "content/VowelItemManager.h"

#include "bridge/TOVIBridgeCpp.h"

VowelItem* VowelItem::create() {
    return stage::createWithInit<VowelItem>(&VowelItem::init);
}

VowelItemManager* VowelItemManager::sharedManager() {
    return shared<VowelItemManager>([] { return new VowelItemManager(); });
}

VowelItem* VowelItemManager::getVowelItem(const std::string& code) {
    return item(code);
}
VowelItem* VowelItemManager::getA() {
    return getVowelItem("com.orvane.tovi.vowels.a");
}
VowelItem* VowelItemManager::getE() {
    return getVowelItem("com.orvane.tovi.vowels.e");
}
VowelItem* VowelItemManager::getI() {
    return getVowelItem("com.orvane.tovi.vowels.i");
}
VowelItem* VowelItemManager::getO() {
    return getVowelItem("com.orvane.tovi.vowels.o");
}
VowelItem* VowelItemManager::getU() {
    return getVowelItem("com.orvane.tovi.vowels.u");
}

VowelItem* VowelItemManager::getByLetter(const std::string& letter) {
    std::string l = letter;
    // Lowers a lone capital vowel only: "E" is 'E' - 'A' + 'a', so "e". "Y" or "AE" stay as they
    // are.
    if (l == "A" || l == "E" || l == "I" || l == "O" || l == "U")
        l[0] = static_cast<char>(l[0] - 'A' + 'a');
    return getVowelItem("com.orvane.tovi.vowels." + l);
}
