/*
 * Provides a MUI Area subclass that notes what reaches it, so that tests can check attribute
 * changes and method calls. Its dispatcher answers set, get and record messages and hands the
 * others to the superclass; results go into the object's instance data and, if there is one, the
 * caller's log. NewRecorder attaches the log once the object exists, and Recorder finds the same
 * instance data from outside.
 */
#include "test_mui_support.h"

namespace muitest {

namespace {

IPTR RecorderSet(IClass* cl, Object* obj, opSet* msg)
{
    auto* d = static_cast<RecorderData*>(INST_DATA(cl, obj));
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        if (tag->ti_Tag == ATTR_Counter) {
            d->counter = static_cast<LONG>(tag->ti_Data);
            if (d->log)
                d->log->push_back("counter " + std::to_string(d->counter));
        }
    }
    // The whole list goes on, counter tag included, so Area attributes set in the same call still
    // reach the superclass.
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR RecorderDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_SET: return RecorderSet(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        if (m->opg_AttrID == ATTR_Counter) {
            *m->opg_Storage = static_cast<IPTR>(static_cast<RecorderData*>(INST_DATA(cl, obj))->counter);
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    case METHOD_Record: {
        auto* d = static_cast<RecorderData*>(INST_DATA(cl, obj));
        // The message is read as an array of IPTR words with the method ID in word 0, so the
        // sender must pass at least one argument.
        d->lastRecorded = reinterpret_cast<IPTR*>(msg)[1];
        ++d->recordCount;
        if (d->log)
            d->log->push_back("record " + std::to_string(static_cast<LONG>(d->lastRecorded)));
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

MUI_CustomClass* RecorderClass()
{
    // Made on the first call and kept, so NewRecorder and Recorder work with one and the same
    // class.
    static MUI_CustomClass* mcc = MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(RecorderData), RecorderDispatcher);
    return mcc;
}

Object* NewRecorder(std::vector<std::string>* log)
{
    Object* obj = NewObject(RecorderClass()->mcc_Class, nullptr, TAG_DONE);
    if (obj)
        Recorder(obj)->log = log;
    return obj;
}

RecorderData* Recorder(Object* obj)
{
    return static_cast<RecorderData*>(INST_DATA(RecorderClass()->mcc_Class, obj));
}

} // namespace muitest
