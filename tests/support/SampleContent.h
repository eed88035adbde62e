#pragma once

// The sample content set of assets/content, served by an in-process host:
// content types 1-3, mastery data, every phrase file, the catalogues of
// categories, prizes and store items, and the UI language "en".
//
//     SampleContentHost host;  // an InProcessHost already serving the set
//     ScopedHost use(host);

#include <string>

#include "InProcessHost.h"

// Fills the host from a content directory; false (with a log line) when a
// catalogue file is missing or malformed, keeping what was read.
bool serveSampleContent(InProcessHost& host, const std::string& contentDir);

// The UI texts of texts.json in one language ("en", "fr") as the host's
// texts; false (with a log line) when the file or the language is missing.
// Not served by default: tests that read keys back as texts keep doing so.
bool serveSampleTexts(InProcessHost& host, const std::string& language,
                      const std::string& contentDir);

// The directory of the sample set in this source tree.
std::string sampleContentDir();

class SampleContentHost : public InProcessHost {
public:
    SampleContentHost();
    bool loaded = false;
};
