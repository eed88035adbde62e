#pragma once

#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Geometry.h"
#include "base/Ref.h"

// Tutorial reminders from "ReminderProtoData.plist" and which of them have been
// shown in this run (memory only: every start begins with none shown).
class ReminderManager : public stage::Ref {
public:
    static ReminderManager* sharedManager();
    ~ReminderManager() override;

    virtual bool init();
    virtual stage::Array* getReminderProtoData() const { return reminderProtoData_; }
    virtual void setReminderProtoData(stage::Array* a) {
        stage::assignRetained(reminderProtoData_, a);
    }
    virtual stage::Dictionary* getReminderInstanceData() const { return reminderInstanceData_; }
    virtual void setReminderInstanceData(stage::Dictionary* d) {
        stage::assignRetained(reminderInstanceData_, d);
    }

    stage::Dictionary* getReminderData(const std::string& name) const;
    bool hasShownReminder(const std::string& name) const;
    bool hasMetReminderDependencies(const std::string& name) const;
    void markReminderAsShown(const std::string& name);
    void purgeReminderInstanceData();

    // Reads the descriptions from a property-list file (the app's resources by
    // default) and starts the run-time records afresh.
    void loadFromFile(const std::string& path);

protected:
    ReminderManager() = default;

private:
    void rebuildInstanceData();

    stage::Array* reminderProtoData_ = nullptr;
    stage::Dictionary* reminderInstanceData_ = nullptr;
};

// Presentation values of a reminder ("UserData"); defaults when missing.
class ReminderUtil {
public:
    static std::string getText(const std::string& name);
    static stage::Point getPosition(const std::string& name);
    static bool getCanTapToDismiss(const std::string& name);
    static bool getShowArrow(const std::string& name);
    static bool getShowSpinArrow(const std::string& name);
    static bool getIsHardCoded(const std::string& name);
    static bool getBoolUserDataValue(const std::string& name, const std::string& key);

private:
    static stage::Dictionary* userData(const std::string& name);
};
