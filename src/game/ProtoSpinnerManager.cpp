/*
 * Loads wheels and their blocks from two JSON documents and finds them by round or block id. Both
 * loaders share readProtos and append to what is already held. The wheels refer to blocks by id,
 * and addBlocksToSpinners turns those ids into block objects. Linking finds just the blocks loaded
 * by then, so it has to run after both documents, and again after either one is loaded anew.
 */
#include "game/ProtoSpinnerManager.h"

#include "base/Log.h"
#include "bridge/TOVIContext.h"
#include "content/TextFormat.h"

ProtoSpinnerManager* ProtoSpinnerManager::sharedManager() {
    return TOVIContext::current().get<ProtoSpinnerManager>([] {
        auto* m = new ProtoSpinnerManager();
        // init() runs before the manager is handed out, because the loaders and lookups use its
        // containers without a null check.
        m->init();
        return m;
    });
}

ProtoSpinnerManager::~ProtoSpinnerManager() {
    stage::safeRelease(roundToSpinnerMap_);
    stage::safeRelease(spinnerBlocks_);
}

bool ProtoSpinnerManager::init() {
    ProtoBaseManager::init();
    setRoundToSpinnerMap(stage::IntDictionary::create());
    setSpinnerBlocks(stage::Array::create());
    return true;
}

namespace {

// Logs the document's start, then hands each object of its "protos" array to
// `each`; any JSON error abandons the rest of the document.
template <class Each>
void readProtos(const char* caller, const std::string& json, Each each) {
    if (!json.empty())
        stage::log("TESTING(in ProtoSpinnerManager::%s): %s", caller,
                   TextFormat::excerpt(json).c_str());
    try {
        cwjson::Root root;
        root.parse(json.c_str());
        // The array is a reference into root, so root must stay alive until the loop is done.
        const cwjson::Array& protos = root.getObject().getValue("protos").toArray();
        // Objects handled before an error stay stored: if the third of five has a mistyped member,
        // the first two are kept and the last three are not read. A syntax error stops parse()
        // earlier and stores nothing.
        for (const cwjson::Value* e = protos.getFirstChild(); e; e = e->getNext())
            each(e->toObject());
    } catch (const cwjson::JsonError&) {
        stage::log("protoSpinnerManager parsing error!!!!!");
    }
}

}  // namespace

void ProtoSpinnerManager::generateProtoSpinnersWithJson(const std::string& json) {
    readProtos("generateProtoSpinnersWithJson", json, [this](const cwjson::Object& object) {
        ProtoSpinner* spinner = ProtoSpinner::protoSpinner(object);
        if (!spinner) return;
        getProtos()->addObject(spinner);
        getProtoIDMap()->setObject(spinner, std::to_string(spinner->getProtoID()));
        // The same wheel object sits in the list, under its id as text and under its round as a
        // number, so a change to it shows in all three.
        roundToSpinnerMap_->setObject(spinner, spinner->getRoundNum());
    });
}

void ProtoSpinnerManager::generateProtoSpinnerBlocksWithJson(const std::string& json) {
    readProtos("generateProtoSpinnerBlocksWithJson", json, [this](const cwjson::Object& object) {
        ProtoSpinnerBlock* block = ProtoSpinnerBlock::protoSpinnerBlock(object);
        if (block) spinnerBlocks_->addObject(block);
    });
}

void ProtoSpinnerManager::addBlocksToSpinners() {
    for (stage::Ref* r : *getProtos()) {
        auto* spinner = dynamic_cast<ProtoSpinner*>(r);
        if (!spinner) continue;
        // The wheel's own array is refilled, so a view holding it sees the
        // relinked blocks.
        stage::Array* blocks = spinner->getBlocks();
        if (!blocks) {
            blocks = stage::Array::create();
            spinner->setBlocks(blocks);
        }
        // Emptied first, so linking a second time does not double the blocks.
        blocks->removeAllObjects();
        for (stage::Ref* idRef : *spinner->getBlockIDs()) {
            auto* id = dynamic_cast<ProtoSpinnerBlockID*>(idRef);
            if (!id) continue;
            ProtoSpinnerBlock* block = getSpinnerBlockById(id->getBlockID());
            if (block) {
                // Order and repeats follow the id list: ids 4, 9, 4 give three entries, the first
                // and last being the same block object.
                blocks->addObject(block);
            } else {
                stage::log("ProtoSpinnerManager: wheel %u lists unknown block %u, skipped",
                           spinner->getProtoID(), id->getBlockID());
            }
        }
    }
}

ProtoSpinnerBlock* ProtoSpinnerManager::getSpinnerBlockById(std::uint32_t id) const {
    // A linear scan in document order, so when two blocks share an id the earlier one wins.
    for (stage::Ref* r : *spinnerBlocks_) {
        auto* block = dynamic_cast<ProtoSpinnerBlock*>(r);
        if (block && block->getProtoID() == id) return block;
    }
    return nullptr;
}

ProtoSpinner* ProtoSpinnerManager::getSpinnerByRound(int round) const {
    return roundToSpinnerMap_->get<ProtoSpinner>(round);
}

int ProtoSpinnerManager::getHighestValueByRound(int round) const {
    ProtoSpinner* spinner = getSpinnerByRound(round);
    return spinner ? spinner->getHighestValue() : 0;
}
