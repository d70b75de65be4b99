// The brain picture. Each scope (a layer's top level, or a super action's inner graph) is a panel;
// a layer's panels stack in its column, and the columns stand side by side. Inside a panel the
// nodes sit in ranks by their trigger distance from the entry, in the order a breadth-first walk
// meets them; nodes no trigger reaches get the last rank, drawn in grey.

#include "app/brain_draw.h"

#include <cairo.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graph_ai/brain.h"
#include "graph_ai/node_class.h"

namespace redoubt::app {

namespace {

using ai::Brain;

constexpr double kBoxWidth = 230, kLine = 14, kPad = 6, kRankGap = 46, kColumnGap = 30, kPanelGap = 40;
constexpr double kTitle = 26, kMargin = 20, kSmallBox = 60;
// Counts the lines under the title, because the check in ParameterLines compares the whole list,
// title included. Title and seven parameters fit; an eighth turns the seventh into "..." and
// stops. For a super action the "super action" line uses one of the seven.
constexpr int kMaxParameterLines = 7;

// Scope fills in the text, Rank sets rank, reachable and h, and Place sets x and y relative to the
// panel's corner. DrawPanel adds the panel's own position.
struct Box {
  std::int32_t id = 0;  // an action id, or EntryID / AnyID / ExitID / FailID of the scope
  std::vector<std::string> lines;  // first: the title
  bool reachable = true, super = false;
  bool entered = false;  // a trigger of another scope leads here
  int rank = 0;
  double x = 0, y = 0, w = kBoxWidth, h = 0;
};

// The box of a scope's entry, any, exit or fail node.
Box SmallBox(std::int32_t id, const char* label, double width) {
  Box b;
  b.id = id;
  b.lines = {label};
  b.w = width;
  return b;
}

// The target may lie in another scope and so have no box in this panel; Rank and DrawPanel both
// look the box up and skip the edge when it is missing.
struct Edge {
  std::int32_t from = 0, to = 0;
  std::string label;
};

struct Panel {
  std::string title;
  std::vector<Box> boxes;
  std::vector<Edge> edges;
  double x = 0, y = 0, w = 0, h = 0;
  // The pointer goes into boxes, so it must not be kept across a push_back or the sort in Rank.
  Box* Find(std::int32_t id) {
    for (Box& b : boxes)
      if (b.id == id) return &b;
    return nullptr;
  }
};

std::string Shorten(std::string text, size_t limit = 34) {
  // The result, dots included, stays within limit: with 34, a text of 40 becomes its first 31 plus
  // "...". The limit must be at least 3, since the subtraction is unsigned.
  if (text.size() > limit) text = text.substr(0, limit - 3) + "...";
  return text;
}

std::string TriggerLabel(const ai::NodeTrigger& t) {
  // A given name wins over the event. An unnamed trigger that is neither an event nor an
  // expression yields an empty label, which lets AddEdge fall back to its prefix.
  if (!t.Name.empty()) return t.Name;
  if (t.Type == ai::NodeTriggerType::Event) {
    const char* name = ai::AIEventName(t.Event);
    return name ? name : "event";
  }
  return t.Type == ai::NodeTriggerType::Expression ? "when" : "";
}

// The parameters of a behaviour object as "Name: text" lines.
void ParameterLines(const Brain& brain, const ai::NodeBehaviour& object, std::vector<std::string>& lines) {
  const ai::NodeClass* cls = object.Class();
  if (!cls) return;
  for (const ai::NodeField& f : cls->fields) {
    std::string text;
    // Each lookup is tested for null, so the text comes from the lookup that fits the field's
    // type. A field that fits none keeps an empty text and still gets its "Name: " line.
    if (const auto* v = ai::FieldAddress<ai::Value>(object, f)) text = v->GetText(&brain);
    if (const auto* list = ai::FieldAddress<std::vector<ai::Value>>(object, f)) {
      for (size_t i = 0; i < list->size(); ++i) text += (i ? ", " : "") + (*list)[i].GetText(&brain);
    }
    if (const auto* e = ai::FieldAddress<ai::AIEvent>(object, f)) {
      const char* name = ai::AIEventName(*e);
      text = name ? name : "?";
    }
    if (const auto* var = ai::FieldAddress<ai::VariableReference>(object, f)) {
      const ai::Variable* v = brain.GetVariable(var->ID);
      text = v ? v->Name : "None";
    }
    if (const auto* trig = ai::FieldAddress<ai::TriggerReference>(object, f)) {
      const ai::Trigger* t = brain.GetTrigger(trig->ID);
      text = t ? t->Name : "None";
    }
    if (static_cast<int>(lines.size()) > kMaxParameterLines) {
      lines.back() = "...";
      return;
    }
    lines.push_back(Shorten(f.name + ": " + text));
  }
}

class Layout {
 public:
  // Every trigger of an action node, by its target: a node may be entered from another scope (a
  // super action's trigger leading straight into its inner graph).
  explicit Layout(const Brain& brain) : brain_(brain) {
    // Id 0 stands for no trigger. Targets of 0 or below are dropped: 0 leads nowhere, and the
    // negative ids are the entry, any, exit and fail boxes, which belong to a scope rather than to
    // one action.
    const auto note = [&](std::int32_t source, std::int32_t triggerId) {
      const ai::NodeTrigger* t = triggerId ? brain.GetNodeTrigger(triggerId) : nullptr;
      if (t && t->Target > 0) incoming_[t->Target].push_back({source, TriggerLabel(*t)});
    };
    for (const auto& [id, a] : brain.Actions) {
      for (std::int32_t t : a.Triggers) note(id, t);
      for (std::int32_t t : {a.SuccessTrigger, a.FailureTrigger, a.TimeOutTrigger}) note(id, t);
      // Triggers on a super action's exit and fail are recorded with the super action itself as
      // their source.
      for (std::int32_t t : a.Exit.Triggers) note(id, t);
      for (std::int32_t t : a.Fail.Triggers) note(id, t);
    }
  }

  // The panels of one layer: its top level, then each super action's inner graph.
  std::vector<Panel> LayerPanels(int index) {
    const ai::Layer& layer = brain_.Layers[index];
    std::vector<Panel> panels;
    panels.push_back(Scope(layer.Name, 0, layer.Entry, layer.Any, nullptr));
    for (std::int32_t id : layer.Actions) {
      const ai::ActionNode* a = brain_.GetAction(id);
      // The id keeps panel titles apart when names repeat, as in "Main > Super Action #12".
      if (a && a->IsSuperAction())
        panels.push_back(Scope(layer.Name + " > " + (a->Name.empty() ? "Super Action" : a->Name) + " #" +
                                   std::to_string(id),
                               id, a->Entry, a->Any, a));
    }
    return panels;
  }

 private:
  void AddEdges(Panel& p, std::int32_t from, const std::vector<std::int32_t>& triggers) {
    for (std::int32_t t : triggers) AddEdge(p, from, t, "");
  }
  void AddEdge(Panel& p, std::int32_t from, std::int32_t triggerId, const std::string& prefix) {
    const ai::NodeTrigger* t = triggerId ? brain_.GetNodeTrigger(triggerId) : nullptr;
    // A trigger without a target gives no edge, so it also cannot make a node count as reached.
    if (!t || t->Target == 0) return;
    const std::string label = TriggerLabel(*t);
    // The trigger's own label beats the prefix: a success trigger named "Done" shows "Done", an
    // unnamed one without an event or expression shows "success".
    p.edges.push_back({from, t->Target, prefix.empty() ? label : label.empty() ? prefix : label});
  }

  Panel Scope(const std::string& title, std::int32_t parent, const ai::EntryNode& entry, const ai::TriggeredNode& any,
              const ai::ActionNode* super) {
    Panel p;
    p.title = title;
    p.boxes.push_back(SmallBox(ai::EntryID, "Entry", kSmallBox * 1.4));
    p.boxes.push_back(SmallBox(ai::AnyID, "Any", kSmallBox * 1.4));
    AddEdge(p, ai::EntryID, entry.Init, "Init");
    AddEdges(p, ai::EntryID, entry.Triggers);
    AddEdges(p, ai::AnyID, any.Triggers);
    std::vector<std::int32_t> members;
    // Top-level nodes of all layers share parent 0, so those also need the layer test; for an
    // inner graph the parent id alone picks the members.
    for (const auto& [id, a] : brain_.Actions)
      if (a.Parent == parent && (parent != 0 || InLayer(id))) members.push_back(id);
    for (std::int32_t id : members) {
      const ai::ActionNode& a = *brain_.GetAction(id);
      Box b;
      b.id = id;
      b.super = a.IsSuperAction();
      const std::string title = b.super && (a.Name.empty() || a.Name == "Super Action") ? "Super Action" : a.Name;
      b.lines.push_back(Shorten(title + "  #" + std::to_string(id)));
      if (b.super) b.lines.push_back("super action");
      if (a.Attachment) ParameterLines(brain_, *a.Attachment, b.lines);
      for (std::int32_t e : a.Extensions) {
        const ai::ExtensionNode* x = brain_.GetExtension(e);
        if (x && x->Attachment) b.lines.push_back(Shorten("+ " + x->Extension()->GetName()));
      }
      if (a.HasLimitedTime) b.lines.push_back("time limit " + a.TimeLimit.GetText(&brain_) + " s");
      for (const auto& [source, label] : incoming_[id]) {
        // A source in this same panel is left out here. For a source outside it no arrow can be
        // drawn, so the box names it in text, such as "<- #12 Alarm", and is marked entered so
        // that Rank treats it as reached.
        if (std::find(members.begin(), members.end(), source) != members.end()) continue;
        b.lines.push_back(Shorten("<- #" + std::to_string(source) + (label.empty() ? "" : " " + label)));
        b.entered = true;
      }
      p.boxes.push_back(std::move(b));
      AddEdges(p, id, a.Triggers);
      AddEdge(p, id, a.SuccessTrigger, "success");
      AddEdge(p, id, a.FailureTrigger, "failure");
      AddEdge(p, id, a.TimeOutTrigger, "time out");
    }
    if (super) {
      bool exits = false, fails = false;
      // Runs after the members' edges are collected, so Exit and Fail get a box just when
      // something in this scope leads to them.
      for (const Edge& e : p.edges) exits |= e.to == ai::ExitID, fails |= e.to == ai::FailID;
      if (exits) p.boxes.push_back(SmallBox(ai::ExitID, "Exit", kSmallBox));
      if (fails) p.boxes.push_back(SmallBox(ai::FailID, "Fail", kSmallBox));
    }
    // Rank must come first: Place relies on the boxes being sorted by rank and on the heights set
    // there.
    Rank(p);
    Place(p);
    return p;
  }

  bool InLayer(std::int32_t id) const {
    // Compares addresses, so current_ must point into this brain's own Layers, not at a copy.
    for (const ai::Layer& l : brain_.Layers)
      for (std::int32_t a : l.Actions)
        if (a == id) return &l == current_;
    return false;
  }

  void Rank(Panel& p) {
    // The map doubles as the visited set: a node keeps the first, smallest rank it gets, and
    // trigger loops end. Entry to Patrol to Chase gives 0, 1, 2.
    std::map<std::int32_t, int> rank{{ai::EntryID, 0}, {ai::AnyID, 0}};
    std::vector<std::int32_t> queue{ai::EntryID, ai::AnyID};
    // Nodes entered from outside start at rank 1, one below Entry and Any. They are queued after
    // those two, so the queue stays in rising rank order and the distances come out right.
    for (const Box& b : p.boxes)
      if (b.entered) rank[b.id] = 1, queue.push_back(b.id);
    // Walks by index because the loop body appends to the queue, which would invalidate iterators.
    for (size_t i = 0; i < queue.size(); ++i)
      for (const Edge& e : p.edges)
        if (e.from == queue[i] && !rank.count(e.to) && p.Find(e.to)) {
          rank[e.to] = rank[queue[i]] + 1;
          queue.push_back(e.to);
        }
    int last = 0;
    for (const auto& [id, r] : rank) last = std::max(last, r);
    for (Box& b : p.boxes) {
      const auto it = rank.find(b.id);
      b.reachable = it != rank.end();
      b.rank = b.reachable ? it->second : last + 1;
      // Exit and Fail go below everything else, even below unreached nodes. If the deepest rank
      // found is 3, unreached nodes get 4 and these get 5. An unused rank leaves no gap, since
      // Place starts a row per rank present.
      if (b.id == ai::ExitID || b.id == ai::FailID) b.rank = last + 2;
      // Two paddings plus the lines: a title and two more lines give 12 + 42 = 54.
      b.h = kPad * 2 + kLine * static_cast<double>(b.lines.size());
    }
    // Order within a rank: the walk's order.
    std::stable_sort(p.boxes.begin(), p.boxes.end(), [&](const Box& a, const Box& b) {
      if (a.rank != b.rank) return a.rank < b.rank;
      // Unreached boxes are not in the queue, so both searches give the end and compare equal; the
      // stable sort then keeps the order in which Scope added them.
      const auto ia = std::find(queue.begin(), queue.end(), a.id), ib = std::find(queue.begin(), queue.end(), b.id);
      return ia < ib;
    });
  }

  void Place(Panel& p) {
    double y = kTitle + kPad, width = 0;
    // One pass lays out one row, the run of boxes with equal rank. Two ordinary boxes land at x 6
    // and 266, and the next row starts 46 below the tallest box of this one.
    for (size_t i = 0; i < p.boxes.size();) {
      size_t j = i;
      double x = kPad, rowHeight = 0;
      while (j < p.boxes.size() && p.boxes[j].rank == p.boxes[i].rank) {
        p.boxes[j].x = x;
        p.boxes[j].y = y;
        x += p.boxes[j].w + kColumnGap;
        rowHeight = std::max(rowHeight, p.boxes[j].h);
        ++j;
      }
      width = std::max(width, x);
      y += rowHeight + kRankGap;
      i = j;
    }
    p.w = width + kColumnGap;  // room for arrows going back up on the right
    p.h = y;
  }

 public:
  // The layer being laid out. It must be set before each LayerPanels call, because InLayer uses it
  // to choose the top-level nodes.
  const ai::Layer* current_ = nullptr;

 private:
  const Brain& brain_;
  // From a target node's id to the source ids and labels of the triggers leading to it, gathered
  // across all layers.
  std::map<std::int32_t, std::vector<std::pair<std::int32_t, std::string>>> incoming_;
};

void Arrow(cairo_t* cr, double x1, double y1, double x2, double y2, bool up, double side) {
  cairo_move_to(cr, x1, y1);
  // (dx, dy) is the direction in which the arrow arrives; the head is built from it.
  double ex = x2, ey = y2, dx = 0, dy = 1;
  if (!up) {
    // The control points sit 20 straight below the start and above the end, so the curve leaves
    // and arrives vertically.
    cairo_curve_to(cr, x1, y1 + 20, x2, y2 - 20, x2, y2);
    dx = 0, dy = 1;
  } else {
    // Back or sideways: out of the right side and into the target's right side.
    cairo_curve_to(cr, side, y1, side, y2, x2, y2);
    dx = -1, dy = 0;
  }
  cairo_stroke(cr);
  cairo_move_to(cr, ex, ey);
  // The base corners lie 8 behind the tip and 4 to either side: pointing down, they are (ex - 4,
  // ey - 8) and (ex + 4, ey - 8).
  cairo_line_to(cr, ex - dx * 8 - dy * 4, ey - dy * 8 + dx * 4);
  cairo_line_to(cr, ex - dx * 8 + dy * 4, ey - dy * 8 - dx * 4);
  cairo_close_path(cr);
  cairo_fill(cr);
}

struct LabelRect {
  double x0, y0, x1, y1;
};

// A trigger's label at (x, y), moved down past the labels already placed so that none overlap.
void Label(cairo_t* cr, double x, double y, const std::string& text, std::vector<LabelRect>& placed) {
  if (text.empty()) return;
  cairo_text_extents_t ext;
  // Measured with the font currently set on cr, so the caller must choose the label font first.
  cairo_text_extents(cr, text.c_str(), &ext);
  // Moving below one label can run into another, so the scan repeats until a full pass finds no
  // overlap. It ends because y only grows, and each move puts the label's top 1 below the
  // rectangle it hit.
  for (bool moved = true; moved;) {
    moved = false;
    for (const LabelRect& r : placed)
      if (x - ext.width / 2 < r.x1 && x + ext.width / 2 > r.x0 && y - ext.height - 2 < r.y1 && y + 3 > r.y0) {
        y = r.y1 + ext.height + 3;
        moved = true;
      }
  }
  placed.push_back({x - ext.width / 2 - 2, y - ext.height - 2, x + ext.width / 2 + 2, y + 3});
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_rectangle(cr, x - ext.width / 2 - 2, y - ext.height - 2, ext.width + 4, ext.height + 5);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.55, 0.15, 0.1);
  cairo_move_to(cr, x - ext.width / 2, y);
  cairo_show_text(cr, text.c_str());
}

void DrawPanel(cairo_t* cr, Panel& p) {
  cairo_set_source_rgb(cr, 0.95, 0.95, 0.92);
  cairo_rectangle(cr, p.x, p.y, p.w, p.h);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_set_font_size(cr, 14);
  cairo_move_to(cr, p.x + kPad, p.y + 18);
  cairo_show_text(cr, p.title.c_str());
  cairo_set_font_size(cr, 11);
  // Boxes.
  for (const Box& b : p.boxes) {
    const double x = p.x + b.x, y = p.y + b.y;
    // Order matters: the negative ids are the scope's own boxes and keep their blue even when
    // unreached, and grey for unreached wins over the super action's colour.
    if (b.id < 0) cairo_set_source_rgb(cr, 0.82, 0.88, 0.95);
    else if (!b.reachable) cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    else if (b.super) cairo_set_source_rgb(cr, 0.92, 0.86, 0.96);
    else cairo_set_source_rgb(cr, 1, 0.98, 0.88);
    cairo_rectangle(cr, x, y, b.w, b.h);
    // Keeps the path so that the stroke below can outline the same rectangle.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (size_t i = 0; i < b.lines.size(); ++i) {
      cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                             i == 0 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
      cairo_move_to(cr, x + kPad, y + kPad + kLine * static_cast<double>(i + 1) - 3);
      cairo_show_text(cr, b.lines[i].c_str());
    }
  }
  // Triggers.
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10);
  int backward = 0;
  std::vector<LabelRect> placed;  // the boxes' title lines too: a label never hides a node's name
  // Just the top strip of each box, 20 high, is reserved; a label may still cover the lines
  // beneath the title.
  for (const Box& b : p.boxes) placed.push_back({p.x + b.x, p.y + b.y, p.x + b.x + b.w, p.y + b.y + kPad + kLine});
  for (const Edge& e : p.edges) {
    const Box* from = p.Find(e.from);
    const Box* to = p.Find(e.to);
    if (!from || !to) continue;
    // A target in the same rank counts as backward too, including a node that triggers itself,
    // since a downward curve needs a lower row.
    const bool up = to->rank <= from->rank;
    const double x1 = p.x + (up ? from->x + from->w : from->x + from->w / 2), y1 = p.y + (up ? from->y + from->h / 2 : from->y + from->h);
    const double x2 = p.x + (up ? to->x + to->w : to->x + to->w / 2), y2 = p.y + (up ? to->y + to->h / 2 : to->y);
    // Spreads backward arrows over four lanes, 18, 24, 30 and 36 to the right, so that neighbours
    // do not coincide; the fifth reuses the first lane.
    const double side = std::max(x1, x2) + 18 + 6 * (backward % 4);
    backward += up;
    cairo_set_source_rgb(cr, up ? 0.45 : 0.25, 0.25, up ? 0.6 : 0.25);
    cairo_set_line_width(cr, 1.2);
    Arrow(cr, x1, y1, x2, y2, up, side);
    Label(cr, up ? side : (x1 + x2) / 2, up ? (y1 + y2) / 2 : (y1 + y2) / 2 + 4, Shorten(e.label, 24), placed);
  }
}

}  // namespace

bool DrawBrain(const Brain& brain, const std::string& layer, const std::string& path, std::string& error) {
  Layout layout(brain);
  std::vector<std::vector<Panel>> columns;
  for (size_t i = 0; i < brain.Layers.size(); ++i) {
    // An empty name draws every layer; layers that share the given name each get a column.
    if (!layer.empty() && brain.Layers[i].Name != layer) continue;
    layout.current_ = &brain.Layers[i];
    columns.push_back(layout.LayerPanels(static_cast<int>(i)));
  }
  if (columns.empty()) {
    error = layer.empty() ? "the brain has no layer to draw" : "the brain has no layer \"" + layer + "\"";
    return false;
  }
  double x = kMargin, height = 0;
  for (std::vector<Panel>& column : columns) {
    double y = kMargin, width = 0;
    for (Panel& p : column) {
      p.x = x;
      p.y = y;
      y += p.h + kPanelGap;
      width = std::max(width, p.w);
    }
    height = std::max(height, y);
    x += width + kPanelGap;
  }
  // Capped because cairo image surfaces cannot exceed 32767 pixels a side; whatever lies beyond
  // 30000 is cut off.
  const int w = static_cast<int>(std::min(x + kMargin, 30000.0)), h = static_cast<int>(std::min(height + kMargin, 30000.0));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (std::vector<Panel>& column : columns)
    for (Panel& p : column) DrawPanel(cr, p);
  cairo_destroy(cr);
  // A cairo surface keeps its error state, so this one status also reports a surface that could
  // not be created.
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace redoubt::app
