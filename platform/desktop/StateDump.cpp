/*
 * Takes a snapshot of the running program as one JSON object and writes it to a file as text. It
 * reads the live director, popup list and file system without stepping a frame, so the dump shows
 * the moment of the call. The collected sections form the base and the fixed keys are set on top
 * of them.
 */
#include "platform/desktop/StateDump.h"

#include "app/session/Dump.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "ui/SBPopup.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

// Names come from the type information alone; the object pointer is not used. Callers pass typeid
// of the dereferenced pointer, which yields the dynamic class and not the static one.
std::string classNameOf(const void*, const std::type_info& type)
{
    int status = 0;
    // The demangler returns a malloc'd buffer, so the owner must release it with free, not delete.
    // If demangling fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string s = (status == 0 && name) ? name.get() : type.name();
    // Keeps what follows the last "::", so "a::b::Foo" becomes "Foo".
    const size_t colon = s.rfind("::");
    return colon == std::string::npos ? s : s.substr(colon + 2);
}

namespace {

// The running scene's root layer: the first child that is a layer.
std::string rootLayerName()
{
    eng::Scene* scene = eng::Director::get()->getRunningScene();
    if (!scene) return "";
    for (eng::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<eng::Layer*>(child)) return classNameOf(layer, typeid(*layer));
    // A scene without a layer child is reported by its own class.
    return classNameOf(scene, typeid(*scene));
}

} // namespace

Json::Value buildStateDump()
{
    eng::Director* d = eng::Director::get();
    Json::Value v = collectDumpSections();
    v["frame"] = Json::UInt64(d->getFrameCount());
    v["time"] = Json::Int64(eng::Clock::now());
    v["scene"] = rootLayerName();
    // Created as an array so that, with no popup open, the key holds [] and not null.
    Json::Value popups(Json::arrayValue);
    for (SBPopup* p : SBPopup::openPopups()) {
        Json::Value entry(Json::objectValue);
        entry["class"] = classNameOf(p, typeid(*p));
        entry["view"] = p->currentView();
        popups.append(entry);
    }
    v["popups"] = popups;
    v["game"] = dumpGameManager();
    Json::Value missing(Json::arrayValue);
    for (auto& m : eng::Files::get()->missing()) missing.append(m);
    v["missing_resources"] = missing;
    // Where the content came from (an installed game: its prefix's share/tessarinth).
    Json::Value roots(Json::arrayValue);
    for (const std::string& r : eng::Files::get()->getSearchPaths()) roots.append(r);
    v["resource_roots"] = roots;
    return v;
}

bool writeStateDump(const std::string& path, std::string& error)
{
    Json::StreamWriterBuilder w;
    w["indentation"] = " ";
    const std::string text = Json::writeString(w, buildStateDump()) + "\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The flush is part of the test because a write error may surface only when the buffered text
    // is handed to the system.
    if (!out || !(out << text) || !out.flush()) {
        error = "cannot write dump '" + path + "'";
        return false;
    }
    return true;
}
