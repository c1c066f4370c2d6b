// Turns package JSON into objects: components with their children, controllers and
// transitions, buttons, texts, lists … (the format is described in PACKAGE_FORMAT.md).
#include "uikit/internal/builder.h"
#include "uikit/internal/object_internals.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/core/log.h"
#include "uikit/button.h"
#include "uikit/graph.h"
#include "uikit/internal/reader.h"
#include "uikit/internal/stage_impl.h"
#include "uikit/list.h"
#include "uikit/loader.h"
#include "uikit/package.h"
#include "uikit/progress_bar.h"
#include "uikit/text_input.h"

namespace ui::detail {
namespace {

using nlohmann::json;

// Nesting limit for component contents. BuildComposite counts one level up before it fills a
// component and one down after, so 24 levels are filled and a component met at the 25th stays
// empty. Without a limit, an item that contains itself would recurse until the stack ran out.
constexpr int kMaxDepth = 24;

// State of one BuildItem call, passed by reference through the recursion from BuildComposite to
// BuildComponentContent to BuildChild and back. With check set, the same tree is built to find
// mistakes in the data: lists get no items, loaders no url, nothing autoplays, and neither
// extension factories nor OnConstruct run.
struct Ctx {
    UIPackage* pkg = nullptr;
    bool check = false;
    int depth = 0;
    // BuildItem sets it when checking. The outermost BuildComposite clears it before it builds any
    // children, so items they refer to are not reported a second time from here.
    bool reportItem = false;  // the next item definition met is the one being checked
    Reader top;               // reports for the item being checked, from any depth
    // Set at the first overrun, so a component that holds itself several times over gives one
    // message and not one for each branch.
    bool tooDeep = false;
};

// Being static, the object outlives the references that callers keep to it when a key is missing.
const json& Empty() {
    static const json e = json::object();
    return e;
}

// A copy of the reader whose path is one step longer: "Tip" with "title" gives "Tip/title", and an
// empty path starts with the name alone. Package and report flag carry over, so a quiet reader has
// quiet children.
Reader Sub(const Reader& r, const std::string& name) {
    Reader s = r;
    s.where = r.where.empty() ? name : r.where + "/" + name;
    return s;
}

// Shared by text, rich text and input. The enum reads here and elsewhere cast an index in the name
// list straight to the enum type, so the order of the names must stay that of the enumerators.
void ReadTextStyle(const json& c, GTextField* t, const Reader& r, bool hasSize) {
    t->SetFontSize(r.Float(c, "fontSize", 40));
    t->SetColor(r.ColorOf(c, "color", Color::Hex(0x263238)));
    t->SetAlign(static_cast<AlignType>(r.Enum(c, "align", {"left", "center", "right"}, 0)));
    t->SetVerticalAlign(
        static_cast<VertAlignType>(r.Enum(c, "valign", {"top", "middle", "bottom"}, 0)));
    // The default is what the object already has, so a kind that starts out single-line or
    // multi-line stays so when the key is absent.
    t->SetSingleLine(r.Bool(c, "singleLine", t->singleLine()));
    t->SetLineSpacing(r.Float(c, "lineSpacing", 8));
    t->SetLetterSpacing(r.Float(c, "letterSpacing", 0));
    if (auto it = c.find("stroke"); it != c.end()) {
        Reader sr = Sub(r, "stroke");
        sr.CheckKeys(*it, {"color", "width"});
        t->SetStroke(sr.ColorOf(*it, "color", Color::Hex(0x1A1A1A)), sr.Float(*it, "width", 4));
    }
    if (!t->asTextInput()) {
        // Without a size the text takes index 1, "both", and grows to fit what it says; with a
        // size it takes index 0, "none", and keeps its box. An explicit "autoSize" overrides
        // either.
        int def = hasSize ? 0 : 1;
        t->SetAutoSize(static_cast<AutoSizeType>(
            r.Enum(c, "autoSize", {"none", "both", "height", "shrink"}, def)));
    }
}

// Turns page numbers and page names into indexes. A bad entry is reported and left out while the
// rest still count, so on a controller with two pages [0, 5] gives just 0.
std::vector<int> GatePages(const json& pages, const Controller* ctl, const Reader& r) {
    std::vector<int> out;
    if (!pages.is_array()) {
        r.Problem("\"pages\" of visibleOn must be an array");
        return out;
    }
    for (auto& p : pages) {
        // Stays -1 for an entry that is neither an integer nor a string, so the range test below
        // rejects such entries too.
        int idx = -1;
        if (p.is_number_integer())
            idx = p.get<int>();
        else if (p.is_string())
            idx = ctl->GetPageIndex(p.get<std::string>());
        if (idx < 0 || idx >= ctl->pageCount()) {
            r.Problem("visibleOn: controller \"" + ctl->name() + "\" has no page " + p.dump());
            continue;
        }
        out.push_back(idx);
    }
    return out;
}

// The child is not in its parent yet at this point, which is why the parent is passed in. Its
// controllers must exist by now; BuildComponentContent reads them before the children for this
// reason.
void ReadGates(const json& c, GObject* obj, GComponent* parent, const Reader& r) {
    auto it = c.find("visibleOn");
    if (it == c.end()) return;
    // One gate object and an array of gates are both accepted; pointers into the JSON let a single
    // loop serve both without copying.
    std::vector<const json*> gates;
    if (it->is_array()) {
        for (auto& g : *it) gates.push_back(&g);
    } else {
        gates.push_back(&*it);
    }
    for (const json* g : gates) {
        if (!g->is_object()) {
            r.Problem("visibleOn must be {\"controller\": name, \"pages\": [...]}");
            continue;
        }
        r.CheckKeys(*g, {"controller", "pages"});
        std::string name = r.String(*g, "controller");
        Controller* ctl = parent->GetController(name);
        if (!ctl) {
            r.Problem("visibleOn: no controller \"" + name + "\" in the parent");
            continue;
        }
        // A missing "pages" is read as an empty array, so the gate is still added, with no pages
        // in it.
        detail::ObjectInternals::AddGate(*obj, ctl,
                                         GatePages(g->value("pages", json::array()), ctl, r));
    }
}

// Serves both "anchor" and "childAnchor". An axis left out is left or top. Callers test for the
// field first, because an absent anchor means "leave it as it is" and not left and top.
std::pair<AnchorX, AnchorY> ReadAnchor(const json& c, const char* field, const Reader& r) {
    auto found = c.find(field);
    const json& a = found != c.end() ? *found : Empty();
    Reader ar = Sub(r, field);
    if (!a.is_object()) {
        ar.Problem("must be {\"x\": ..., \"y\": ...}");
        return {AnchorX::Left, AnchorY::Top};
    }
    ar.CheckKeys(a, {"x", "y"});
    auto ax = static_cast<AnchorX>(ar.Enum(a, "x", {"left", "center", "right", "stretch"}, 0));
    auto ay = static_cast<AnchorY>(ar.Enum(a, "y", {"top", "middle", "bottom", "stretch"}, 0));
    return {ax, ay};
}

// Applies the properties shared by all kinds, after the kind's own builder has run. Size is not
// among them: each kind treats it differently, for instance an image falls back to its item's
// size.
void ReadCommon(const json& c, GObject* obj, GComponent* parent, const Reader& r, Vec2 defPivot) {
    Vec2 xy = r.VecOf(c, "xy", {0, 0});
    obj->SetXY(xy.x, xy.y);
    Vec2 sc = r.VecOf(c, "scale", {1, 1});
    obj->SetScale(sc.x, sc.y);
    // For a component or button the default is the pivot it was built with, so an item's pivot
    // survives unless the child names its own.
    Vec2 pv = r.VecOf(c, "pivot", defPivot);
    obj->SetPivot(pv.x, pv.y);
    obj->SetRotation(r.Float(c, "rotation", 0));
    obj->SetAlpha(r.Float(c, "alpha", 1));
    obj->SetVisible(r.Bool(c, "visible", true));
    // Kinds may differ in whether they take touches, so the object's present state is the default
    // rather than a fixed value.
    obj->SetTouchable(r.Bool(c, "touchable", obj->touchable()));
    obj->SetSortingOrder(r.Int(c, "sortingOrder", 0));
    if (c.contains("anchor")) {
        auto [ax, ay] = ReadAnchor(c, "anchor", r);
        obj->SetAnchor(ax, ay);
    }
    if (parent) ReadGates(c, obj, parent, r);
}

void ReadControllers(const json& def, GComponent* com, const Reader& r) {
    auto it = def.find("controllers");
    if (it == def.end()) return;
    if (!it->is_array()) return r.Problem("\"controllers\" must be an array");
    for (auto& c : *it) {
        std::string name = r.String(c, "name");
        Reader cr = Sub(r, "controller " + name);
        cr.CheckKeys(c, {"name", "pages", "selected"});
        if (!c.is_object()) continue;
        if (name.empty()) cr.Problem("a controller needs a \"name\"");
        std::vector<std::string> pages;
        if (auto p = c.find("pages"); p != c.end() && p->is_array()) {
            for (auto& pg : *p) {
                if (!pg.is_string()) cr.Problem("a page name must be text, not " + pg.dump());
                // A page name that is not text is kept as "", so the pages after it keep their
                // numbers: in ["a", 3, "c"], "c" is still page 2.
                pages.push_back(pg.is_string() ? pg.get<std::string>() : "");
            }
        } else {
            cr.Problem("\"pages\" must be an array of page names");
        }
        // Guarantees at least one page, so that the default selection 0 is valid even when "pages"
        // is missing or empty.
        if (pages.empty()) pages.push_back("");
        Controller* ctl = com->AddController(name, pages);
        int sel = cr.Int(c, "selected", 0);
        if (sel < 0 || sel >= ctl->pageCount()) cr.Problem("\"selected\" is not a page");
        ctl->SetSelectedIndexSilently(sel);
    }
}

// Runs after the children are in place, since targets are looked up by name among them. Entries
// that are not objects are skipped, and the others are still read.
void ReadTransitions(const json& def, GComponent* com, const Reader& r, bool check) {
    auto it = def.find("transitions");
    if (it == def.end()) return;
    if (!it->is_array()) return r.Problem("\"transitions\" must be an array");
    for (auto& t : *it) {
        std::string name = r.String(t, "name");
        Reader tr = Sub(r, "transition " + name);
        tr.CheckKeys(t, {"name", "autoPlay", "times", "items"});
        if (!t.is_object()) continue;
        std::vector<TransitionItem> items;
        for (auto& item : tr.List(t, "items")) {
            TransitionItem ti;
            tr.CheckKeys(item, {"target", "property", "keys"});
            if (!item.is_object()) continue;
            ti.target = tr.String(item, "target");
            // An empty target passes without a lookup; a name that matches no child is reported,
            // but its item is kept.
            if (!ti.target.empty() && !com->GetChild(ti.target))
                tr.Problem("no child \"" + ti.target + "\" to animate");
            ti.property = static_cast<TransitionProperty>(
                tr.Enum(item, "property", {"xy", "scale", "alpha", "rotation", "visible"}, 0));
            for (auto& k : tr.List(item, "keys")) {
                tr.CheckKeys(k, {"time", "value", "ease"});
                if (!k.is_object()) continue;
                TransitionKey key;
                // Negative times are raised to 0. Keys keep the order in which the JSON gives
                // them; nothing is sorted here.
                key.time = std::max(0.0f, tr.Float(k, "time", 0));
                key.ease = tr.EaseOf(k, "ease");
                // A missing value becomes an empty object, which is neither a number nor a
                // boolean, so it ends in the same error branches as a value of the wrong type.
                const json& v = k.contains("value") ? k["value"] : Empty();
                // All properties share one value array: xy and scale use the first two slots, the
                // others just the first, with visibility stored as 1 or 0. On a bad value the key
                // stays in the list with its initial value.
                switch (ti.property) {
                    case TransitionProperty::XY:
                    case TransitionProperty::Scale: {
                        Vec2 p;
                        if (tr.VecValue(v, "value", &p)) key.value[0] = p.x, key.value[1] = p.y;
                        break;
                    }
                    case TransitionProperty::Alpha:
                    case TransitionProperty::Rotation:
                        if (v.is_number())
                            key.value[0] = v.get<float>();
                        else
                            tr.Problem("\"value\" must be a number");
                        break;
                    case TransitionProperty::Visible:
                        if (v.is_boolean())
                            key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
                        else
                            tr.Problem("\"value\" must be true or false");
                        break;
                }
                ti.keys.push_back(key);
            }
            if (ti.keys.empty()) tr.Problem("an item needs \"keys\"");
            items.push_back(std::move(ti));
        }
        Transition* tn = com->AddTransition(name, std::move(items));
        // While checking, the transition is created but not started. "times" is read just when
        // autoPlay is on, and is 1 by default.
        if (tr.Bool(t, "autoPlay", false) && !check) tn->Play(tr.Int(t, "times", 1), 0, {});
    }
}

// Declared ahead because building is mutually recursive: a child may be a component, whose content
// is again made of children.
GObject* BuildChild(const json& c, GComponent* parent, const Reader& pr, Ctx& ctx);

// "landscape": {"size": [w, h], "children": {"name": {"xy", "size", "anchor"}}}; what a child
// leaves out it keeps from its own arrangement.
void ReadLandscape(const json& def, GComponent* com, const Reader& r) {
    // Must run after the children are built and anchored, as it finds them by name and takes the
    // fallbacks for position, size and anchor from them, including an anchor that came from
    // childAnchor.
    auto it = def.find("landscape");
    if (it == def.end()) return;
    Reader lr = Sub(r, "landscape");
    if (!it->is_object()) return lr.Problem("must be {\"size\": [w, h], \"children\": {...}}");
    lr.CheckKeys(*it, {"size", "children"});
    if (!it->contains("size")) lr.Problem("needs a \"size\"");
    Vec2 size = lr.VecOf(*it, "size", com->designSize());
    // Equal sides are reported as well: 1080 by 1080 does not count as landscape.
    if (size.x <= size.y) lr.Problem("\"size\" must be wider than tall");
    std::vector<GComponent::ChildPlace> places;
    if (auto ch = it->find("children"); ch != it->end()) {
        if (!ch->is_object()) return lr.Problem("\"children\" must be an object of child names");
        for (auto& [name, place] : ch->items()) {
            Reader cr = Sub(lr, name);
            GObject* child = com->GetChild(name);
            if (!child) {
                cr.Problem("no child of this name");
                // An unknown or malformed entry is dropped by itself; the other places still reach
                // SetLandscapeLayout.
                continue;
            }
            if (!place.is_object()) {
                cr.Problem("must be {\"xy\", \"size\", \"anchor\"}");
                continue;
            }
            cr.CheckKeys(place, {"xy", "size", "anchor"});
            // Starts from the child's own arrangement. A place with just "xy" thus moves the child
            // and leaves its size and both anchors as they were; a given "anchor" replaces both
            // axes together.
            GComponent::ChildPlace p{name, cr.VecOf(place, "xy", child->xy()),
                                     cr.VecOf(place, "size", child->size()), child->anchorX(),
                                     child->anchorY()};
            if (place.contains("anchor"))
                std::tie(p.anchorX, p.anchorY) = ReadAnchor(place, "anchor", cr);
            places.push_back(std::move(p));
        }
    }
    com->SetLandscapeLayout(size, std::move(places));
}

// Fills an empty component from its definition. The order matters: design size first, as the
// landscape fallback reads it; controllers before children, whose gates look them up; transitions
// and landscape last, since both look up children by name.
void BuildComponentContent(GComponent* com, const json& def, Vec2 size, const Reader& r, Ctx& ctx) {
    com->SetDesignSize(size);
    com->SetSize(size.x, size.y);
    com->SetOpaque(r.Bool(def, "opaque", false));
    com->SetClipChildren(r.Enum(def, "overflow", {"visible", "hidden"}, 0) == 1);
    ReadControllers(def, com, r);
    // Children without an anchor of their own take the component's childAnchor.
    std::optional<std::pair<AnchorX, AnchorY>> childAnchor;
    if (def.contains("childAnchor")) childAnchor = ReadAnchor(def, "childAnchor", r);
    if (auto it = def.find("children"); it != def.end()) {
        if (!it->is_array()) {
            r.Problem("\"children\" must be an array");
        } else {
            for (auto& c : *it) {
                GObject* child = BuildChild(c, com, r, ctx);
                // A child that could not be built has been left out by BuildChild; its siblings
                // are still added.
                if (!child) continue;
                // BuildChild has already applied an anchor the child gives itself, so the shared
                // one must not overwrite it.
                if (childAnchor && !c.contains("anchor"))
                    child->SetAnchor(childAnchor->first, childAnchor->second);
                if (ctx.check && !child->name().empty()) {
                    // The new child is not added yet, so a single match already means a duplicate.
                    // The third child of one name is reported again, just once, whatever the
                    // number of matches.
                    int same = 0;
                    for (int i = 0; i < com->numChildren(); ++i)
                        same += com->GetChildAt(i)->name() == child->name();
                    if (same > 0) Sub(r, child->name()).Problem("two children have this name");
                }
                com->AddChild(child);
            }
        }
    }
    ReadTransitions(def, com, r, ctx.check);
    ReadLandscape(def, com, r);
}

// Touches just the keys that are present, so it can run twice on one button: first with the item's
// "button" object, then with the child's own keys, which win. An item titled "OK" used with the
// title "Go" shows "Go", and keeps the item's sound if the child gives none.
void ReadButton(const json& j, GButton* b, const Reader& r, bool useTitle) {
    if (j.contains("mode"))
        b->SetMode(static_cast<ButtonMode>(r.Enum(j, "mode", {"common", "check", "radio"}, 0)));
    if (j.contains("sound")) b->SetSound(r.String(j, "sound"));
    if (j.contains("downEffect") || j.contains("downScale")) {
        // With "downScale" alone the effect stays on or off as it was, because the default index
        // comes from the button's present state. With "downEffect" alone the scale is set to 0.94.
        bool on = r.Enum(j, "downEffect", {"scale", "none"}, b->downEffect() ? 0 : 1) == 0;
        b->SetDownEffect(on, r.Float(j, "downScale", 0.94f));
    }
    if (j.contains("selected")) b->SetSelected(r.Bool(j, "selected", false));
    if (useTitle && j.contains("title")) b->SetTitle(r.String(j, "title"));
    if (useTitle && j.contains("titleId")) b->SetTitleId(r.String(j, "titleId"));
    if (useTitle && j.contains("icon")) b->SetIcon(r.String(j, "icon"));
}

// Keys open to children of all kinds, handed to CheckKeys beside the kind's own list. A key newly
// read in ReadCommon belongs here too.
const std::initializer_list<std::string_view> kCommon = {
    "kind",  "name",    "xy",        "size",         "scale",  "pivot",    "rotation",
    "alpha", "visible", "touchable", "sortingOrder", "anchor", "visibleOn"};
// One list covers inline definitions, uses of an item and buttons, which is why keys of a
// definition stand beside those that ReadButton takes.
const std::initializer_list<std::string_view> kComponentDef = {
    "src",         "opaque",      "overflow",    "extension", "button",     "children",
    "controllers", "transitions", "childAnchor", "landscape", "mode",       "title",
    "titleId",     "icon",        "selected",    "sound",     "downEffect", "downScale"};
const std::initializer_list<std::string_view> kText = {
    "text",     "fontSize",   "color",       "align",         "valign",
    "autoSize", "singleLine", "lineSpacing", "letterSpacing", "stroke",
    "ubb",      "prompt",     "promptId",    "promptColor",   "maxLength"};

// A component or button child: from an item (src) or defined inline.
GObject* BuildComposite(const json& c, const Reader& r, Ctx& ctx, bool wantButton) {
    // Two readers are at work here: r reports on the child's own JSON, dr on the definition, which
    // is either that same JSON or the item's. The steps are: find the definition and size, create
    // the object, fill it, apply button settings, then pivot, OnConstruct and a size override.
    r.CheckKeys(c, kCommon, kComponentDef);
    const json* def = &c;
    Vec2 size;
    Vec2 pivot;
    std::string url;
    bool fromItem = c.contains("src");
    if (fromItem) {
        const PackageItem* item = ResolveItem(ctx.pkg, r.String(c, "src"));
        if (!item || item->type != PackageItemType::Component) {
            r.Problem("\"src\" names no component item: " + r.String(c, "src"));
            return nullptr;
        }
        // Points into the package item, so the definition is read in place and not copied.
        def = &item->definition;
        size = item->size;
        url = item->url();
        Reader ir;  // the item was checked on its own
        // Kept on the component so that BuildChild can offer it to ReadCommon as the default
        // pivot. An inline component starts from 0,0 here and gets its pivot in ReadCommon.
        pivot = ir.VecOf(*def, "pivot", {0, 0});
    } else {
        if (!c.contains("size")) r.Problem("an inline component needs \"size\"");
        size = r.VecOf(c, "size", {0, 0});
    }
    // Inline definitions report with the child's path; an item's own definition only when that
    // item is the one being checked (each item is checked once, on its own).
    Reader dr = fromItem ? Reader{} : r;
    if (fromItem && ctx.reportItem) {
        // The path starts at the part of the url after the last slash. If there is no slash, npos
        // + 1 wraps to 0 and the whole url is used.
        dr = Reader{ctx.pkg, true, url.substr(url.rfind('/') + 1)};
        ctx.reportItem = false;
    }
    // A child of kind "button" is a button whatever its definition says; a child of kind
    // "component" becomes one when the definition's "extension" says so.
    bool isButton = wantButton || dr.String(*def, "extension", "none") == "button";
    if (!fromItem) dr.Enum(c, "extension", {"none", "button"}, 0);

    GComponent* com = nullptr;
    auto* s = CurrentStageOrNull();
    // A class registered for this url replaces the stock one. Inline components have no url and so
    // cannot be extended this way; without a stage there is no registry to ask.
    if (!url.empty() && !ctx.check && s) {
        if (auto it = s->extensions.find(url); it != s->extensions.end()) {
            com = it->second();
            // A mismatch is logged and the object is still used, but with asButton() null the
            // button settings below are skipped.
            if (isButton && com && !com->asButton())
                eng::Log::Error("UIPackage",
                                "the class registered for " + url + " is not a button");
        }
    }
    // Also catches a registered factory that returned null.
    if (!com) com = isButton ? static_cast<GComponent*>(New<GButton>()) : New<GComponent>();
    detail::ObjectInternals::SetResourceURL(*com, url);
    // The counter goes back down on both ways out, so siblings are measured from the same level.
    // The message goes through ctx.top because dr is quiet inside nested items, where a cycle is
    // usually noticed.
    if (++ctx.depth > kMaxDepth) {
        if (!ctx.tooDeep)
            ctx.top.Problem("components nest too deep (does a component contain itself?)");
        ctx.tooDeep = true;
        --ctx.depth;
        // Cut off here, the component has its class and url but no content, pivot or OnConstruct
        // call.
        return com;
    }
    BuildComponentContent(com, *def, size, dr, ctx);
    --ctx.depth;
    if (GButton* b = com->asButton()) {
        if (fromItem) {
            if (auto it = def->find("button"); it != def->end())
                ReadButton(*it, b, Sub(dr, "button"), true);
        }
        ReadButton(c, b, r, true);
        b->SetSelected(b->selected());  // puts the "button" controller on its page
    }
    com->SetPivot(pivot.x, pivot.y);
    // Called once children, controllers, button settings and pivot are in place, so a class can
    // look up its parts. It still sees the size from the definition; a size given by the child
    // comes after.
    if (!ctx.check) com->OnConstruct();
    // The item is built at its own size and then resized, so its design size remains the item's
    // while its actual size is the child's.
    if (fromItem && c.contains("size")) {
        Vec2 sz = r.VecOf(c, "size", size);
        com->SetSize(sz.x, sz.y);
    }
    return com;
}

// The kinds a child may have, in the order of their "kind" names.
enum class ChildKind {
    Graph,
    Image,
    Text,
    RichText,
    Input,
    Loader,
    List,
    Progress,
    Component,
    Button
};

// What each kind's builder reads from: the child's JSON, its reader, and its size.
struct ChildDef {
    // Both are references to what BuildChild holds, so a ChildDef must not outlive that call.
    const json& c;
    const Reader& r;
    bool hasSize;
    Vec2 size;
};

GObject* BuildGraph(const ChildDef& d) {
    const json& c = d.c;
    const Reader& r = d.r;
    r.CheckKeys(c, kCommon,
                {"shape", "radius", "center", "startAngle", "endAngle", "points", "fill",
                 "gradient", "stroke", "width", "color", "shadow", "alpha"});
    auto* g = New<GGraph>();
    // Keys were checked just above, together with those of a child, so ReadShape is told not to
    // check them again.
    ReadShape(c, &g->shape(), r, true);
    if (!d.hasSize) r.Problem("a graph needs \"size\"");
    g->SetSize(d.size.x, d.size.y);
    return g;
}

GObject* BuildImage(const ChildDef& d, const Ctx& ctx) {
    const json& c = d.c;
    const Reader& r = d.r;
    r.CheckKeys(c, kCommon, {"src", "color"});
    auto* img = New<GImage>();
    const PackageItem* item = ResolveItem(ctx.pkg, r.String(c, "src"));
    // An unresolved image still yields an object with a null source, so transitions and landscape
    // places that name it do not raise errors of their own.
    if (!item || item->type != PackageItemType::Image)
        r.Problem("\"src\" names no image item: " + r.String(c, "src"));
    img->SetSource(item);
    img->SetColor(r.ColorOf(c, "color", Color{}));
    // The child's size wins, then the item's, then zero.
    Vec2 sz = d.hasSize ? d.size : (item ? item->size : Vec2{});
    img->SetSize(sz.x, sz.y);
    return img;
}

// Text, rich text and input share the text style.
GObject* BuildText(const ChildDef& d, ChildKind kind) {
    const json& c = d.c;
    const Reader& r = d.r;
    // The casts give the branches one common type; rich text and input would not convert to each
    // other.
    GTextField* t = kind == ChildKind::Text       ? New<GTextField>()
                    : kind == ChildKind::RichText ? static_cast<GTextField*>(New<GRichTextField>())
                                                  : static_cast<GTextField*>(New<GTextInput>());
    if (kind == ChildKind::Input) {
        r.CheckKeys(c, kCommon, kText);
        auto* in = t->asTextInput();
        in->SetPromptText(r.String(c, "prompt"));
        if (c.contains("promptId")) in->SetPromptId(r.String(c, "promptId"));
        in->SetPromptColor(r.ColorOf(c, "promptColor", Color::Hex(0x90A4AE)));
        in->SetMaxLength(r.Int(c, "maxLength", 0));
        if (!d.hasSize) r.Problem("an input needs \"size\"");
    } else {
        r.CheckKeys(c, kCommon,
                    {"text", "textId", "fontSize", "color", "align", "valign", "autoSize",
                     "singleLine", "lineSpacing", "letterSpacing", "stroke", "ubb"});
        t->SetUBBEnabled(r.Bool(c, "ubb", true));
    }
    ReadTextStyle(c, t, r, d.hasSize);  // autoSize first: a fixed size must not be overwritten
    t->SetSize(d.size.x, d.size.y);
    t->SetText(r.String(c, "text"));
    if (c.contains("textId")) {
        // The check reports this pair, but both are applied, the id after the text.
        if (c.contains("text")) r.Problem("\"text\" and \"textId\" both given");
        t->SetTextId(r.String(c, "textId"));
    }
    return t;
}

GObject* BuildLoader(const ChildDef& d, const Ctx& ctx) {
    const json& c = d.c;
    const Reader& r = d.r;
    r.CheckKeys(c, kCommon, {"url", "fill", "align", "valign", "color"});
    auto* l = New<GLoader>();
    if (!d.hasSize) r.Problem("a loader needs \"size\"");
    l->SetSize(d.size.x, d.size.y);
    l->SetFill(static_cast<FillType>(r.Enum(c, "fill", {"none", "scale", "scaleFree"}, 1)));
    l->SetAlign(static_cast<AlignType>(r.Enum(c, "align", {"left", "center", "right"}, 1)));
    l->SetVerticalAlign(
        static_cast<VertAlignType>(r.Enum(c, "valign", {"top", "middle", "bottom"}, 1)));
    l->SetColor(r.ColorOf(c, "color", Color{}));
    std::string url = r.String(c, "url");
    // Checking just looks the url up and loads nothing. An empty url is fine, as a loader may be
    // given one later. The lookup wants a full url; a bare item name is not resolved against the
    // package here.
    if (ctx.check) {
        if (!url.empty() && !UIPackage::GetItemByURL(url))
            r.Problem("\"url\" names no item: " + url);
    } else {
        l->SetURL(url);
    }
    return l;
}

GObject* BuildList(const ChildDef& d, Ctx& ctx) {
    const json& c = d.c;
    const Reader& r = d.r;
    r.CheckKeys(
        c, kCommon,
        {"item", "layout", "lineGap", "columnGap", "margin", "virtual", "numItems", "background"});
    auto* l = New<GList>();
    if (!d.hasSize) r.Problem("a list needs \"size\"");
    l->SetSize(d.size.x, d.size.y);
    std::string item = r.String(c, "item");
    const PackageItem* pi = ResolveItem(ctx.pkg, item);
    if (!pi || pi->type != PackageItemType::Component)
        r.Problem("\"item\" names no component item: " + item);
    // A bare name is resolved in this package and stored as a full url, so the list does not need
    // to know which package it came from. An unresolved reference is passed on as written.
    l->SetDefaultItem(pi ? pi->url() : item);
    l->SetLayout(static_cast<ListLayout>(r.Enum(c, "layout", {"column", "row", "grid"}, 0)));
    l->SetGaps(r.Float(c, "lineGap", 0), r.Float(c, "columnGap", 0));
    if (auto it = c.find("margin"); it != c.end()) {
        // Needs exactly four numbers; with anything else the list keeps its margin.
        if (it->is_array() && it->size() == 4 &&
            std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); }))
            l->SetMargin((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                         (*it)[3].get<float>());
        else
            r.Problem("\"margin\" must be [top, right, bottom, left]");
    }
    if (c.contains("background")) l->SetBackground(r.ColorOf(c, "background", Color{}));
    // Set before the item count below, so the list is already virtual when it is told how many
    // items it has.
    if (r.Bool(c, "virtual", false)) l->SetVirtual();
    int n = r.Int(c, "numItems", 0);
    // No items are made while checking; the item's definition is checked on its own.
    if (!ctx.check && n > 0 && ctx.depth < kMaxDepth) {
        ++ctx.depth;
        l->SetNumItems(n);
        --ctx.depth;
    }
    return l;
}

GObject* BuildProgress(const ChildDef& d) {
    const json& c = d.c;
    const Reader& r = d.r;
    r.CheckKeys(c, kCommon,
                {"value", "max", "fill", "background", "gradient", "radius", "reverse", "titleType",
                 "fontSize", "color"});
    auto* p = New<GProgressBar>();
    if (!d.hasSize) r.Problem("a progress bar needs \"size\"");
    p->SetSize(d.size.x, d.size.y);
    // The maximum goes in first, so the value arrives with its range already set.
    p->SetMax(r.Float(c, "max", 100));
    p->SetValue(r.Float(c, "value", 0));
    p->SetFillColor(r.ColorOf(c, "fill", Color::Hex(0x2EC4B6)));
    // Black at alpha 34/255, about 0.13.
    p->SetBackgroundColor(r.ColorOf(c, "background", Color(0, 0, 0, 0x22 / 255.0f)));
    if (auto it = c.find("gradient"); it != c.end()) {
        Reader gr = Sub(r, "gradient");
        gr.CheckKeys(*it, {"from", "to", "dir"});
        p->SetGradient(gr.ColorOf(*it, "from", Color{}), gr.ColorOf(*it, "to", Color{}));
    }
    p->SetRadius(r.Float(c, "radius", 0));
    p->SetReverse(r.Bool(c, "reverse", false));
    p->SetTitleType(static_cast<ProgressTitleType>(
        r.Enum(c, "titleType", {"none", "percent", "value", "valueAndMax"}, 0)));
    p->SetTitleStyle(r.Float(c, "fontSize", 32), r.ColorOf(c, "color", Color{}));
    return p;
}

// Builds one child in three steps: read name, kind and size, hand over to the kind's builder, then
// apply the name and common properties. Returns null for a child that cannot be built. It does not
// add the child; BuildComponentContent does that after settling the anchor.
GObject* BuildChild(const json& c, GComponent* parent, const Reader& pr, Ctx& ctx) {
    if (!c.is_object()) {
        pr.Problem("a child must be an object");
        return nullptr;
    }
    std::string name = pr.String(c, "name");
    // A nameless child still gets a readable step in the path of its messages.
    Reader r = Sub(pr, name.empty() ? "(no name)" : name);
    if (name.empty()) r.Problem("a child needs a \"name\"");
    int kindIndex = r.Enum(c, "kind",
                           {"graph", "image", "text", "richtext", "input", "loader", "list",
                            "progress", "component", "button"},
                           -1);
    if (kindIndex < 0) {
        // The default index is -1, so a missing kind ends up here as well and needs its own
        // message.
        if (!c.contains("kind")) r.Problem("a child needs a \"kind\"");
        return nullptr;
    }
    auto kind = static_cast<ChildKind>(kindIndex);
    bool hasSize = c.contains("size");
    ChildDef d{c, r, hasSize, r.VecOf(c, "size", {0, 0})};
    GObject* obj = nullptr;
    Vec2 defPivot{0, 0};
    switch (kind) {
        case ChildKind::Graph:
            obj = BuildGraph(d);
            break;
        case ChildKind::Image:
            obj = BuildImage(d, ctx);
            break;
        case ChildKind::Text:
        case ChildKind::RichText:
        case ChildKind::Input:
            obj = BuildText(d, kind);
            break;
        case ChildKind::Loader:
            obj = BuildLoader(d, ctx);
            break;
        case ChildKind::List:
            obj = BuildList(d, ctx);
            break;
        case ChildKind::Progress:
            obj = BuildProgress(d);
            break;
        case ChildKind::Component:
        case ChildKind::Button:
            obj = BuildComposite(c, r, ctx, kind == ChildKind::Button);
            // Happens when "src" names no component; BuildComposite has already reported it.
            if (!obj) return nullptr;
            if (GComponent* com = obj->asCom()) defPivot = com->pivot();
            break;
    }
    // Set before the child is returned, because the duplicate check, transition targets and
    // landscape places all go by name.
    obj->SetName(name);
    ReadCommon(c, obj, parent, r, defPivot);
    return obj;
}

void ReadShapeColorFill(const json& j, Shape* s, const Reader& r) {
    if (j.contains("fill")) {
        // Presence is recorded apart from the colour, so a shape with no "fill" can be told from
        // one filled with the default colour.
        s->hasFill = true;
        s->fill = r.ColorOf(j, "fill", Color{});
    }
    if (auto it = j.find("gradient"); it != j.end()) {
        Reader gr = Sub(r, "gradient");
        gr.CheckKeys(*it, {"from", "to", "dir"});
        s->hasGradient = true;
        s->gradientFrom = gr.ColorOf(*it, "from", Color{});
        s->gradientTo = gr.ColorOf(*it, "to", Color{});
        s->gradientDir =
            static_cast<GradientDir>(gr.Enum(*it, "dir", {"vertical", "horizontal", "radial"}, 0));
    }
}

}  // namespace

const PackageItem* ResolveItem(const UIPackage* pkg, const std::string& ref) {
    if (ref.empty()) return nullptr;
    if (ref.rfind("ui://", 0) == 0) return UIPackage::GetItemByURL(ref);
    return pkg ? pkg->GetItem(ref) : nullptr;
}

// Reads a shape in two settings. With inGraph the JSON is also a child: its keys are already
// checked, "xy" and "size" place the object rather than the shape, and "shape" may be left out,
// giving a rect. Otherwise the shape stands alone, must name its kind, and carries its own
// rectangle.
void ReadShape(const json& j, Shape* s, const Reader& r, bool inGraph) {
    if (!inGraph)
        r.CheckKeys(j,
                    {"shape", "xy", "size", "radius", "center", "startAngle", "endAngle", "points",
                     "fill", "gradient", "stroke", "width", "color", "shadow", "alpha", "tint"});
    if (!j.is_object()) return;
    s->kind = static_cast<ShapeKind>(r.Enum(j, "shape", {"rect", "ellipse", "polygon", "line"}, 0));
    if (!inGraph && !j.contains("shape")) r.Problem("a shape needs \"shape\"");
    if (!inGraph && (j.contains("xy") || j.contains("size"))) {
        s->hasRect = true;
        s->xy = r.VecOf(j, "xy", {0, 0});
        s->size = r.VecOf(j, "size", {0, 0});
    }
    if (s->kind == ShapeKind::Rect) s->radius = r.Float(j, "radius", 0);
    if (s->kind == ShapeKind::Ellipse) {
        if (j.contains("center") || j.contains("radius")) {
            s->hasEllipse = true;
            s->center = r.VecOf(j, "center", {0, 0});
            if (auto it = j.find("radius"); it != j.end()) {
                // A single number makes a circle: 50 gives radii 50 and 50. Anything else is read
                // as a pair.
                if (it->is_number())
                    s->radii = {it->get<float>(), it->get<float>()};
                else
                    r.VecValue(*it, "radius", &s->radii);
            }
            if (inGraph && !j.contains("center"))
                r.Problem("an ellipse with \"radius\" needs \"center\"");
        }
        s->startAngle = r.Float(j, "startAngle", 0);
        s->endAngle = r.Float(j, "endAngle", 360);
    }
    if (s->kind == ShapeKind::Polygon || s->kind == ShapeKind::Line) {
        for (auto& p : r.List(j, "points")) {
            Vec2 v;
            if (r.VecValue(p, "points", &v)) s->points.push_back(v);
        }
        size_t need = s->kind == ShapeKind::Polygon ? 3 : 2;
        // Malformed points were dropped above, so the count is of usable ones: a polygon of three
        // points with one bad one has two left and is reported.
        if (s->points.size() < need)
            r.Problem(s->kind == ShapeKind::Polygon ? "a polygon needs 3 points or more"
                                                    : "a line needs 2 points or more");
    }
    ReadShapeColorFill(j, s, r);
    // A line takes "width" and "color" directly, 4 wide and black by default. The other kinds use
    // a "stroke" object, with a default width of 2, and have no stroke set here without one.
    if (s->kind == ShapeKind::Line) {
        s->strokeWidth = r.Float(j, "width", 4);
        s->strokeColor = r.ColorOf(j, "color", Color{0, 0, 0, 1});
    } else if (auto it = j.find("stroke"); it != j.end()) {
        Reader sr = Sub(r, "stroke");
        sr.CheckKeys(*it, {"color", "width"});
        s->strokeColor = sr.ColorOf(*it, "color", Color{0, 0, 0, 1});
        s->strokeWidth = sr.Float(*it, "width", 2);
    }
    if (auto it = j.find("shadow"); it != j.end()) {
        Reader sh = Sub(r, "shadow");
        sh.CheckKeys(*it, {"color", "offset", "blur"});
        s->hasShadow = true;
        s->shadowColor = sh.ColorOf(*it, "color", Color{0, 0, 0, 0.25f});
        s->shadowOffset = sh.VecOf(*it, "offset", {0, 8});
        s->shadowBlur = sh.Float(*it, "blur", 24);
    }
    s->alpha = r.Float(j, "alpha", 1);
    if (!inGraph) s->tinted = r.Bool(j, "tint", true);
}

// Entry point: builds one package item, or with check set builds it to have its definition
// reported on. The caller gets null for an item that is neither image nor component.
GObject* BuildItem(const PackageItem& item, bool check) {
    Reader r;
    r.pkg = item.owner;
    r.report = check;
    r.where = item.name;
    Ctx ctx;
    ctx.pkg = item.owner;
    ctx.check = check;
    ctx.reportItem = check;
    ctx.top = r;
    if (item.type == PackageItemType::Image) {
        auto* img = New<GImage>();
        img->SetSource(&item);
        img->SetSize(item.size.x, item.size.y);
        img->SetName(item.name);
        detail::ObjectInternals::SetResourceURL(*img, item.url());
        return img;
    }
    if (item.type != PackageItemType::Component) return nullptr;
    // The item is wrapped in a made-up child that refers to it by name, so a top-level component
    // takes the same path as a nested one. The wrapper has no "size", so the item keeps its own,
    // and ReadCommon is not run on it.
    json c = json::object();
    c["src"] = item.name;
    c["kind"] = "component";
    // The wrapper's own JSON needs no reporting; BuildComposite makes a reporting reader for the
    // definition when ctx.reportItem is set.
    Reader quiet;
    GObject* obj = BuildComposite(c, quiet, ctx, false);
    if (obj) obj->SetName(item.name);
    return obj;
}

}  // namespace ui::detail
