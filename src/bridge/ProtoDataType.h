#pragma once

// The content documents the host hands over by number (getProtoDataForType).
enum : int {
    ProtoTypeGlobal = 1,        // the global settings
    ProtoTypeSpinner = 2,       // the wheels of each round
    ProtoTypeSpinnerBlock = 3,  // the blocks the wheels are made of
};
