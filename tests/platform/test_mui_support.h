// Small custom classes the layer's tests build on.
#pragma once

#include "platform/Mui.h"

#include <string>
#include <vector>

namespace muitest {

// A custom Notify subclass whose instance data records what reached it.
constexpr ULONG ATTR_Counter = 0xfed59001;
constexpr ULONG ATTR_Label = 0xfed59002;
constexpr ULONG METHOD_Record = 0xfed59003;

struct RecorderData {
    LONG counter;
    IPTR lastRecorded;
    LONG recordCount;
    std::vector<std::string>* log;  // where the handlers write, may be null
};

MUI_CustomClass* RecorderClass();
Object* NewRecorder(std::vector<std::string>* log = nullptr);
RecorderData* Recorder(Object* obj);

} // namespace muitest
