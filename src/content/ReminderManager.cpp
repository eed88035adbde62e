/*
 * Loads reminder descriptions from a property list and tracks in memory which reminders have been
 * shown. The descriptions stay in an array searched by name, while a second dictionary maps names
 * to run-time records. markReminderAsShown puts a time into a record, and hasShownReminder and the
 * dependency check look for it. ReminderUtil reads display values from a description's "UserData"
 * through the shared manager.
 */
#include "content/ReminderManager.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Value.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIContext.h"
#include "content/DictionaryUtil.h"

namespace {
const char* const kReminderFile = "ReminderProtoData.plist";
const char* const kLastShown = "LastShownTime";

std::string nameOf(stage::Ref* entry) {
    auto* d = dynamic_cast<stage::Dictionary*>(entry);
    // An entry that is not a dictionary gets an empty name, which ends the loop in
    // rebuildInstanceData.
    return d ? DictionaryUtil::stringFromString(d, "Name") : std::string();
}
}  // namespace

ReminderManager* ReminderManager::sharedManager() {
    return TOVIContext::current().get<ReminderManager>([] {
        auto* m = new ReminderManager();
        m->init();
        return m;
    });
}

ReminderManager::~ReminderManager() {
    stage::safeRelease(reminderProtoData_);
    stage::safeRelease(reminderInstanceData_);
}

bool ReminderManager::init() {
    loadFromFile(stage::FileUtils::sharedFileUtils()->fullPathForFilename(kReminderFile));
    return true;
}

void ReminderManager::loadFromFile(const std::string& path) {
    stage::Dictionary* root =
        stage::FileUtils::sharedFileUtils()->createDictionaryWithContentsOfFile(path);
    stage::Array* reminders = root ? root->get<stage::Array>("Reminders") : nullptr;
    // An empty array stands in for a missing file or list, because the loops over the descriptions
    // do not check for null. It must be set before rebuildInstanceData, which walks it.
    setReminderProtoData(reminders ? reminders : stage::Array::create());
    rebuildInstanceData();
}

void ReminderManager::rebuildInstanceData() {
    setReminderInstanceData(stage::Dictionary::create());
    for (stage::Ref* entry : *reminderProtoData_) {
        std::string name = nameOf(entry);
        if (name.empty()) break;  // stops at the first entry without a name
        // The blank record has no time in it, so the reminder counts as not shown. Entries after a
        // nameless one get no record, but getReminderData still finds them and they can still be
        // marked.
        reminderInstanceData_->setObject(stage::Dictionary::create(), name);
    }
}

stage::Dictionary* ReminderManager::getReminderData(const std::string& name) const {
    for (stage::Ref* entry : *reminderProtoData_) {
        auto* d = dynamic_cast<stage::Dictionary*>(entry);
        // The key check keeps an entry without "Name" from answering, whatever text was read for
        // it.
        if (d && DictionaryUtil::stringFromString(d, "Name") == name &&
            DictionaryUtil::keyExists(d, "Name"))
            return d;
    }
    return nullptr;
}

bool ReminderManager::hasShownReminder(const std::string& name) const {
    auto* record = reminderInstanceData_->get<stage::Dictionary>(name);
    // The presence of the time is what counts; its value is not looked at.
    return record && DictionaryUtil::keyExists(record, kLastShown);
}

bool ReminderManager::hasMetReminderDependencies(const std::string& name) const {
    stage::Dictionary* data = getReminderData(name);
    // An unknown reminder, or one without a dependency list, has nothing to wait for and counts as
    // met.
    if (!data) return true;
    auto* deps = data->get<stage::Array>("ReminderDependencies");
    if (!deps) return true;
    for (stage::Ref* dep : *deps) {
        auto* depName = dynamic_cast<stage::String*>(dep);
        // All dependencies must have been shown: with A and B listed and only A shown, the result
        // is false. An entry that is not a string also blocks the reminder.
        if (!depName || !hasShownReminder(depName->getString())) return false;
    }
    return true;
}

void ReminderManager::markReminderAsShown(const std::string& name) {
    // A fresh record replaces the old one, so showing a reminder again keeps just the latest time,
    // stored as decimal text.
    stage::Dictionary* record = stage::Dictionary::create();
    record->setObject(
        stage::String::createWithFormat("%f", TOVIBridgeCpp::getTimeIntervalSince1970()),
        kLastShown);
    reminderInstanceData_->setObject(record, name);
}

void ReminderManager::purgeReminderInstanceData() {
    stage::log("Purging Reminder Instance Data");
    // Forgets what was shown but keeps the loaded descriptions; the file is not read again.
    rebuildInstanceData();
}

stage::Dictionary* ReminderUtil::userData(const std::string& name) {
    stage::Dictionary* data = ReminderManager::sharedManager()->getReminderData(name);
    return data ? data->get<stage::Dictionary>("UserData") : nullptr;
}

std::string ReminderUtil::getText(const std::string& name) {
    stage::Dictionary* ud = userData(name);
    if (!ud || !DictionaryUtil::keyExists(ud, "Text")) return std::string();
    // The stored text goes through the host's localization override before it is returned.
    return TOVIBridgeCpp::getLocalizationOverrideFor(DictionaryUtil::stringFromString(ud, "Text"));
}

stage::Point ReminderUtil::getPosition(const std::string& name) {
    stage::Dictionary* ud = userData(name);
    if (!ud || !DictionaryUtil::keyExists(ud, "Position")) return stage::Point(0, 0);
    return stage::pointFromString(DictionaryUtil::stringFromString(ud, "Position"));
}

bool ReminderUtil::getBoolUserDataValue(const std::string& name, const std::string& key) {
    // For an unknown reminder the dictionary passed on is null, so boolFromString has to accept
    // that.
    return DictionaryUtil::boolFromString(userData(name), key);
}

bool ReminderUtil::getCanTapToDismiss(const std::string& name) {
    return getBoolUserDataValue(name, "TapToDismiss");
}
bool ReminderUtil::getShowArrow(const std::string& name) {
    return getBoolUserDataValue(name, "ShowArrow");
}
bool ReminderUtil::getShowSpinArrow(const std::string& name) {
    return getBoolUserDataValue(name, "ShowSpinArrow");
}
bool ReminderUtil::getIsHardCoded(const std::string& name) {
    return getBoolUserDataValue(name, "IsHardCoded");
}
