// Feeds any bytes to the loaders of content that comes from outside the
// library: the first byte picks the loader ('a' + n picks loader n), the rest
// is the document. Whatever a loader keeps is then used the way the game uses
// it. A bad document may be refused or read in part; nothing may crash, leak
// or trip a sanitizer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "InProcessHost.h"
#include "SampleContent.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "bridge/TOVIHost.h"
#include "content/CategoryItemManager.h"
#include "content/CategoryManager.h"
#include "content/GiftingManager.h"
#include "content/MasteryController.h"
#include "content/PhraseManager.h"
#include "content/PowerUpItemManager.h"
#include "content/PrizeItemManager.h"
#include "content/PrizeManager.h"
#include "content/ProtoGlobalManager.h"
#include "content/ReminderManager.h"
#include "content/UGCHintItemManager.h"
#include "content/VowelItemManager.h"
#include "core/Label.h"
#include "core/ParticleSystem.h"
#include "core/Sprite.h"
#include "core/Texture.h"
#include "game/ProtoSpinnerManager.h"

namespace {

// The order is part of the input format, since the first byte counts from 'a': 'a' is kPhraseFile,
// 'h' is kReminders, 'n' is kStore. A value put in the middle would send existing inputs to other
// loaders, so new ones belong just before kLoaderCount, with a case in the switch.
enum Loader {
    kPhraseFile,
    kIgnoreList,
    kSettings,
    kWheels,
    kWheelBlocks,
    kMastery,
    kAcceptedGifts,
    kReminders,
    kSpriteSheet,
    kParticles,
    kBitmapFont,
    kCategories,
    kPrizes,
    kStore,
    kLoaderCount
};

// A private copy of the sample content set, so that one of its catalogue
// files can be replaced by the input and read through the host.
struct Scratch {
    std::string dir;
    InProcessHost host;
    // Stands in as the image for every sprite sheet input. This struct holds one reference, given
    // back in the destructor.
    stage::Texture2D* texture = nullptr;

    Scratch() {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // string literal.
        char name[] = "/tmp/fuzz_content.XXXXXX";
        if (!mkdtemp(name)) std::abort();
        dir = name;
        for (const char* file : {"categories.json", "prizes.json", "store.json", "global.json",
                                 "spinners.json", "spinner_blocks.json", "mastery.json",
                                 "phrases_en.json", "phrases_en_0.json", "phrases_fr.json"}) {
            write(file, read(sampleContentDir() + "/" + file));
        }
        TOVIHost::install(&host);
        host.recordCalls = false;
        stage::ImageData image;
        image.width = 64;
        image.height = 64;
        // Opaque white, 64 * 64 * 4 = 16384 bytes, to match the width and height above.
        image.rgba.assign(64 * 64 * 4, 0xff);
        texture = stage::Texture2D::createWithImage(image);
        // Keeps the texture alive between inputs, whatever autorelease pool comes and goes.
        texture->retain();
    }
    ~Scratch() {
        // The installed host is a member of this struct, so it is taken out before it is
        // destroyed.
        TOVIHost::install(nullptr);
        stage::safeRelease(texture);
        // rmdir removes only an empty directory, so each file the constructor copies has to be
        // listed here as well, along with the "input" file.
        for (const char* file :
             {"categories.json", "prizes.json", "store.json", "global.json", "spinners.json",
              "spinner_blocks.json", "mastery.json", "phrases_en.json", "phrases_en_0.json",
              "phrases_fr.json", "input"}) {
            std::remove((dir + "/" + file).c_str());
        }
        rmdir(dir.c_str());
    }
    // A file that cannot be opened reads as an empty string. Binary mode keeps the bytes as they
    // are.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces any earlier content. The stream closes on return, so the data is written out by the
    // time a loader opens the returned path.
    std::string write(const std::string& file, const std::string& text) const {
        std::string path = dir + "/" + file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        return path;
    }
};

// Built on first use and shared by all inputs; its destructor clears the directory at exit.
Scratch& scratch() {
    static Scratch s;
    return s;
}

// Starts and ends with a reset, so no phrase carries over from one input to the next. A phrase is
// asked for only where the availability check agrees; the count is asked for every category from
// -1 to 12.
void usePhrases(const std::string& text) {
    PhraseManager* phrases = PhraseManager::sharedManager();
    phrases->reset();
    phrases->loadPhraseDict(text, "en");
    for (int category = -1; category <= 12; ++category) {
        if (phrases->checkPhraseIfAvailableForCategory(category, "en"))
            phrases->getPhraseForCategory(category, "en");
        phrases->countForCategory(category);
    }
    phrases->reset();
}

// Run before and after each wheel input: besides the reset, the round map and the block list are
// replaced by empty ones, so each document starts from nothing.
void forgetWheels() {
    ProtoSpinnerManager* wheels = ProtoSpinnerManager::sharedManager();
    wheels->reset();
    wheels->setRoundToSpinnerMap(stage::IntDictionary::create());
    wheels->setSpinnerBlocks(stage::Array::create());
}

void forgetSettings() {
    ProtoGlobalManager* settings = ProtoGlobalManager::sharedManager();
    settings->reset();
    settings->setProtoKeyMap(stage::Dictionary::create());
}

void useWheels(const std::string& spinners, const std::string& blocks) {
    ProtoSpinnerManager* wheels = ProtoSpinnerManager::sharedManager();
    forgetWheels();
    // Blocks and spinners are parsed separately and joined by addBlocksToSpinners, which therefore
    // comes last.
    wheels->generateProtoSpinnerBlocksWithJson(blocks);
    wheels->generateProtoSpinnersWithJson(spinners);
    wheels->addBlocksToSpinners();
    for (int round = 0; round <= 4; ++round) wheels->getHighestValueByRound(round);
    // A round well beyond the 0 to 4 asked for above.
    wheels->getHighestValueByRound(99);
    forgetWheels();
}

void useReminders(const std::string& path) {
    ReminderManager* reminders = ReminderManager::sharedManager();
    reminders->loadFromFile(path);
    for (stage::Ref* entry : *reminders->getReminderProtoData()) {
        // The document decides what the list holds, so an entry that is not a dictionary, or has
        // no string under "Name", is skipped.
        auto* d = dynamic_cast<stage::Dictionary*>(entry);
        auto* name = d ? d->get<stage::String>("Name") : nullptr;
        if (!name) continue;
        const std::string& n = name->getString();
        reminders->hasMetReminderDependencies(n);
        ReminderUtil::getText(n);
        ReminderUtil::getPosition(n);
        ReminderUtil::getCanTapToDismiss(n);
        ReminderUtil::getShowArrow(n);
        ReminderUtil::getShowSpinArrow(n);
        ReminderUtil::getIsHardCoded(n);
        // Marking changes what the manager remembers, so it follows the other queries, and the
        // purge after the loop ends this input's use.
        reminders->markReminderAsShown(n);
        reminders->hasShownReminder(n);
    }
    reminders->purgeReminderInstanceData();
}

void useSpriteSheet(const std::string& path) {
    stage::SpriteFrameCache* frames = stage::SpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(path, scratch().texture);
    // The sheet may have no such frame; the lookup is made for its own sake and its result is
    // dropped.
    frames->spriteFrameByName("a.png");
    frames->removeSpriteFramesFromFile(path);
    // Every sheet arrives under the same path, so the cache is emptied before the next one.
    frames->removeSpriteFrames();
}

void useParticles(const std::string& path) {
    stage::ParticleSystem* particles = stage::ParticleSystem::create(path);
    if (!particles) return;
    // A fixed seed makes a failing document fail the same way again. Eight steps of 0.25 s cover 2
    // s of the effect.
    particles->setSeed(1);
    for (int frame = 0; frame < 8; ++frame) particles->update(0.25f);
}

void useBitmapFont(const std::string& path) {
    stage::BMFontConfiguration* font = stage::BMFontConfiguration::create(path);
    if (!font) return;
    // Space, '0' and 'A', then the two ends of the 32-bit range, which a font is unlikely to
    // define.
    for (std::uint32_t c : {32u, 48u, 65u, 0u, 0xffffffffu}) {
        font->glyph(c);
        font->kerning(c, 65);
    }
    // The label lays the glyphs out; the page image itself is missing here.
    stage::LabelBMFont* label =
        stage::LabelBMFont::create("AB 0\nW", path, 40, stage::TextAlignment::Center);
    if (label) label->getPlacedGlyphs();
    // The next font is written to the same path, so nothing cached for this one may remain.
    stage::LabelBMFont::purgeCachedData();
}

// A catalogue document read by the host, then loaded by every manager.
void useCatalogue(const char* file, const std::string& text) {
    Scratch& s = scratch();
    std::string saved = Scratch::read(s.dir + "/" + file);
    // The input replaces the sample file only while serveSampleContent reads the directory. The
    // saved text goes back straight after, so later inputs find the sample set whole.
    s.write(file, text);
    InProcessHost fresh;
    fresh.recordCalls = false;
    serveSampleContent(fresh, s.dir);
    s.write(file, saved);
    // fresh lives on this stack frame, so the previous host has to be installed again before
    // returning.
    TOVIHost* previous = TOVIHost::install(&fresh);
    CategoryManager::sharedManager()->reset();
    PrizeManager::sharedManager()->reset();
    PowerUpItemManager::sharedManager()->reset();
    VowelItemManager::sharedManager()->reset();
    PrizeItemManager::sharedManager()->reset();
    CategoryItemManager::sharedManager()->reset();
    UGCHintItemManager::sharedManager()->reset();
    CategoryManager::sharedManager()->getAllCategoryIds();
    TOVIHost::install(previous);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no byte to pick a loader, and size - 1 below would wrap around.
    if (size == 0) return 0;
    // Fetched before the pool opens, so the first call builds the directory and texture outside
    // this input's pool.
    Scratch& s = scratch();
    stage::AutoreleasePool pool;
    stage::LogCapture quiet;
    // 'a' is loader 0; any byte picks some loader.
    const int loader = (data[0] + kLoaderCount * 8 - 'a') % kLoaderCount;
    // Built from a pointer and a length, so zero bytes inside the document are kept.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The added 8 * 14 = 112 keeps the sum positive for bytes below 'a' (97) without changing the
    // remainder: byte 0 gives 15 % 14 = 1, kIgnoreList, and 'n' gives 125 % 14 = 13, kStore.
    switch (loader) {
        case kPhraseFile:
            usePhrases(text);
            break;
        case kIgnoreList:
            PhraseManager::ignoreIdsFromText(text, stage::Array::create());
            break;
        case kSettings: {
            ProtoGlobalManager* settings = ProtoGlobalManager::sharedManager();
            forgetSettings();
            settings->generateProtosWithJson(text);
            settings->getValueWithKey("vowel_points");
            settings->getValueWithKey("point_meter_length");
            forgetSettings();
            break;
        }
        case kWheels:
            // The other half comes from the sample set, so the input is joined with ordinary
            // blocks here and with ordinary spinners in the next case.
            useWheels(text, Scratch::read(s.dir + "/spinner_blocks.json"));
            break;
        case kWheelBlocks:
            useWheels(Scratch::read(s.dir + "/spinners.json"), text);
            break;
        case kMastery: {
            MasteryController* mastery = MasteryController::sharedManager();
            // An empty dictionary before and after keeps one input's mastery out of the next.
            mastery->setMasteryDict(stage::IntDictionary::create());
            mastery->loadMasteryDict(text);
            for (int category = 0; category <= 9; ++category)
                mastery->getXPPercentCompleteForCatID(category);
            mastery->setMasteryDict(stage::IntDictionary::create());
            break;
        }
        case kAcceptedGifts:
            GiftingManager::sharedManager()->acceptedGiftsJsonParserAndroid(text);
            break;
        case kReminders:
            // This loader and the next three take a path, so the document is first written to the
            // scratch directory.
            useReminders(s.write("input", text));
            break;
        case kSpriteSheet:
            useSpriteSheet(s.write("input", text));
            break;
        case kParticles:
            useParticles(s.write("input", text));
            break;
        case kBitmapFont:
            useBitmapFont(s.write("input", text));
            break;
        case kCategories:
            useCatalogue("categories.json", text);
            break;
        case kPrizes:
            useCatalogue("prizes.json", text);
            break;
        case kStore:
            useCatalogue("store.json", text);
            break;
    }
    return 0;
}
