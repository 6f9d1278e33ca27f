#include "Rqd32/model/GridToInstructionList.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/PartsTable.h"

namespace {

// Points of the circuit: the input and the output point of each cell, and the rail.
constexpr int kRail = 2 * kGridCells;
constexpr int kPoints = 2 * kGridCells + 1;

int InPoint(int cell) { return 2 * cell; }
int OutPoint(int cell) { return 2 * cell + 1; }
int CellAt(int col, int row) { return row * kGridColumns + col; }

// A set of the grid's cells; its first cell in row-major order is the topmost, then leftmost.
struct CellSet {
    uint64_t bits[2] = {0, 0};

    void Add(int cell) { bits[cell / 64] |= uint64_t{1} << (cell % 64); }
    bool Has(int cell) const { return (bits[cell / 64] >> (cell % 64)) & 1; }
    void Merge(const CellSet& o) {
        bits[0] |= o.bits[0];
        bits[1] |= o.bits[1];
    }
    int First() const {
        for (int cell = 0; cell < kGridCells; ++cell)
            if (Has(cell)) return cell;
        return kGridCells;
    }
};

enum class Role : uint8_t { kEmpty, kContact, kWire, kOutput, kTimer, kCounter, kCounterReset, kLower };

// An expression over the parts of the line: a contact, the state of a TMR or CNT box, or series and parallel
// connections of expressions. `kTrue` is a path of connections only.
struct Expr {
    enum Kind : uint8_t { kTrue, kContact, kBox, kSeries, kParallel } kind;
    int cell;      // a leaf's cell: the contact or the box head
    CellSet cells; // the cells the expression covers, connections included
    std::vector<int> children;
    // Parallel paths that meet before a connection leads on: kept apart from the paths around them, so that
    // the connection's cells still tell how far the block's top row reaches.
    bool closed = false;
    // Cells of a start that the expression shares with parallel paths (a copy made by SplitPoint): they do
    // not tell where the path stands.
    CellSet shared;

    // Parallel paths are listed from the top.
    int Key() const {
        CellSet own = cells;
        own.bits[0] &= ~shared.bits[0];
        own.bits[1] &= ~shared.bits[1];
        return own.First() < kGridCells ? own.First() : cells.First();
    }
};

struct Edge {
    int from, to; // points
    int expr;
    CellSet cells;
    bool alive;
};

// One line read as a circuit.
struct Circuit {
    LadderMatrix m;
    Role role[kGridCells];
    bool group = false;
    int output = -1;
    int parent[kPoints];
    bool fed[kPoints];      // reached from the rail
    bool feedsBox[kPoints]; // leads to the input of a TMR or CNT
    std::vector<Expr> exprs;
    std::vector<Edge> elements;   // contacts, connections, and the outputs of TMR and CNT boxes
    int main = -1;                // the network in front of the output
    int input[kGridCells];        // per box head: its (counting) input
    int reset[kGridCells];        // per CNT head: its reset input
    uint8_t boxState[kGridCells]; // 0 not built, 1 being built, 2 built
    CellSet used;

    int Find(int p) {
        while (parent[p] != p) {
            parent[p] = parent[parent[p]];
            p = parent[p];
        }
        return p;
    }
    void Join(int a, int b) {
        a = Find(a);
        b = Find(b);
        if (a != b) parent[b] = a;
    }
    int NewExpr(Expr e) {
        exprs.push_back(std::move(e));
        return static_cast<int>(exprs.size()) - 1;
    }
    const LadderCell& Cell(int cell) const { return m.cells[cell]; }
};

uint8_t Code(const LadderCell& c) { return OpCodeOf(c.op); }

bool IsContactCode(uint8_t code) { return code <= kOpOrNot; }

bool IsClosedContact(uint8_t code) { return code == kOpStrNot || code == kOpAndNot || code == kOpOrNot; }

bool IsOperatorBox(uint8_t code) {
    return (code >= kOpAdd && code <= kOpPlf) || code == kOpBmov || code == kOpCmp;
}

bool IsWireCode(uint8_t code) { return code == kCellHline || code == kCellHlineDrawn; }

// 1. The used area moves to the top-left corner. A cell whose input link names an empty cell is fed by the
// rail; a link that would leave the grid refuses the grid.
int16_t MoveToCorner(LadderMatrix& m) {
    int minCol = kGridColumns, minRow = kGridRows;
    for (int row = 0; row < kGridRows; ++row)
        for (int col = 0; col < kGridColumns; ++col)
            if (!m.At(col, row).IsEmpty()) {
                minCol = std::min(minCol, col);
                minRow = std::min(minRow, row);
            }
    if (minCol == kGridColumns || (minCol == 0 && minRow == 0)) return 0;
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) {
            LadderCell& c = m.At(col, row);
            if (c.IsEmpty()) continue;
            const LadderLink& l = c.left;
            if (l.IsPresent() && IsGridCell(l.Column(), l.Row()) && m.At(l.Column(), l.Row()).IsEmpty())
                c.left = LadderLink::To(col, row, 0);
            for (int which = 0; which < 2; ++which) {
                LadderLink& k = c.Link(which);
                if (!k.IsPresent()) continue;
                const int tc = k.Column() - minCol, tr = k.Row() - minRow;
                if (!IsGridCell(k.Column(), k.Row()) || !IsGridCell(tc, tr)) return kErrGridFormat;
                k = LadderLink::To(tc, tr, k.Side());
            }
        }
    }
    LadderMatrix moved;
    ClearMatrix(moved);
    for (int row = minRow; row < kGridRows; ++row)
        for (int col = minCol; col < kGridColumns; ++col)
            moved.At(col - minCol, row - minRow) = m.At(col, row);
    m = moved;
    return 0;
}

// 2. Every link is complete or absent and names an occupied cell.
int16_t CheckLinks(const LadderMatrix& m) {
    for (const LadderCell& c : m.cells) {
        if (c.IsEmpty()) continue;
        for (int which = 0; which < 2; ++which) {
            const LadderLink& l = c.Link(which);
            if (l.IsAbsent()) continue;
            if (!l.IsPresent() || !IsGridCell(l.Column(), l.Row()) || m.At(l.Column(), l.Row()).IsEmpty())
                return kErrNotConnected;
        }
    }
    return 0;
}

// What each cell is; a box half without its other half, a second output or a part no line holds refuses
// the grid.
int16_t ClassifyCells(Circuit& c) {
    int outputs = 0;
    for (int cell = 0; cell < kGridCells; ++cell) {
        const LadderCell& x = c.Cell(cell);
        const int row = cell / kGridColumns;
        Role& role = c.role[cell];
        role = Role::kEmpty;
        if (x.IsEmpty()) continue;
        const uint8_t code = Code(x);
        const uint8_t below = row + 1 < kGridRows && !c.Cell(cell + kGridColumns).IsEmpty()
                                  ? Code(c.Cell(cell + kGridColumns))
                                  : 0xFF;
        const uint8_t above =
            row > 0 && !c.Cell(cell - kGridColumns).IsEmpty() ? Code(c.Cell(cell - kGridColumns)) : 0xFF;
        if (IsContactCode(code)) {
            role = Role::kContact;
        } else if (IsWireCode(code)) {
            role = Role::kWire;
        } else if (code == kOpOut) {
            role = Role::kOutput;
        } else if (code == kOpTmr && below == kCellTmrLower) {
            role = Role::kTimer;
        } else if (code == kOpCnt && below == kCellCntReset) {
            role = Role::kCounter;
        } else if (IsOperatorBox(code) && below == kCellBoxLower) {
            role = Role::kOutput;
        } else if ((code == kCellTmrLower && above == kOpTmr) ||
                   (code == kCellBoxLower && IsOperatorBox(above))) {
            role = Role::kLower;
        } else if (code == kCellCntReset && above == kOpCnt) {
            role = Role::kCounterReset;
        } else {
            return kErrGridFormat;
        }
        if (role == Role::kOutput) {
            ++outputs;
            c.output = cell;
        }
    }
    if (outputs > 1) return kErrGridFormat; // a line has one output
    return outputs == 1 ? 0 : kErrCircuitImpossible;
}

// Joins the points that the links connect. Links on a side the part does not have are not connections.
void JoinLinks(Circuit& c) {
    for (int p = 0; p < kPoints; ++p) c.parent[p] = p;
    for (int cell = 0; cell < kGridCells; ++cell) {
        if (c.role[cell] == Role::kEmpty) continue;
        const LadderCell& x = c.Cell(cell);
        const uint32_t group = GetPartGroup(x.op);
        const int col = cell % kGridColumns, row = cell / kGridColumns;
        for (int which = 0; which < 2; ++which) {
            const LadderLink& l = x.Link(which);
            if (!l.IsPresent() || !(group & (which == kLinkLeft ? kGroupLeft : kGroupRight))) continue;
            const int self = which == kLinkLeft ? InPoint(cell) : OutPoint(cell);
            if (l.Names(col, row)) {
                if (which == kLinkLeft) c.Join(kRail, self); // fed by the rail
                continue;                                    // an output's link to itself
            }
            const int target = CellAt(l.Column(), l.Row());
            c.Join(self, l.Side() ? OutPoint(target) : InPoint(target));
        }
    }
}

void CollectElements(Circuit& c) {
    for (int cell = 0; cell < kGridCells; ++cell) {
        Edge e{};
        e.cells.Add(cell);
        e.alive = true;
        switch (c.role[cell]) {
        case Role::kContact:
            e.from = InPoint(cell);
            e.to = OutPoint(cell);
            e.expr = c.NewExpr({Expr::kContact, cell, e.cells, {}});
            break;
        case Role::kWire:
            e.from = InPoint(cell);
            e.to = OutPoint(cell);
            e.expr = c.NewExpr({Expr::kTrue, cell, e.cells, {}});
            break;
        case Role::kTimer:
        case Role::kCounter:
            // The box's output follows the box's own state, not the power at its input.
            e.from = kRail;
            e.to = OutPoint(cell);
            e.cells.Add(cell + kGridColumns);
            e.expr = c.NewExpr({Expr::kBox, cell, e.cells, {}});
            break;
        default:
            continue;
        }
        c.elements.push_back(e);
    }
    for (Edge& e : c.elements) {
        e.from = c.Find(e.from);
        e.to = c.Find(e.to);
    }
    std::fill(std::begin(c.fed), std::end(c.fed), false);
    c.fed[c.Find(kRail)] = true;
    for (bool changed = true; changed;) {
        changed = false;
        for (const Edge& e : c.elements)
            if (c.fed[e.from] && !c.fed[e.to]) c.fed[e.to] = changed = true;
    }
    std::fill(std::begin(c.feedsBox), std::end(c.feedsBox), false);
    for (int cell = 0; cell < kGridCells; ++cell)
        if (c.role[cell] == Role::kTimer || c.role[cell] == Role::kCounter ||
            c.role[cell] == Role::kCounterReset)
            c.feedsBox[c.Find(InPoint(cell))] = true;
    for (bool changed = true; changed;) {
        changed = false;
        for (const Edge& e : c.elements)
            if (c.feedsBox[e.to] && !c.feedsBox[e.from]) c.feedsBox[e.from] = changed = true;
    }
}

// Flattens `e` into `out` when it is of `kind`.
void AppendFlat(const Circuit& c, int e, Expr::Kind kind, std::vector<int>& out) {
    if (c.exprs[e].kind == kind && !c.exprs[e].closed)
        out.insert(out.end(), c.exprs[e].children.begin(), c.exprs[e].children.end());
    else
        out.push_back(e);
}

// `a` then `b`; `cells` are the cells of both, with the connections between them.
int Series(Circuit& c, int a, int b, const CellSet& cells) {
    if (c.exprs[a].kind == Expr::kTrue && c.exprs[b].kind == Expr::kTrue)
        return c.NewExpr({Expr::kTrue, -1, cells, {}});
    if (c.exprs[a].kind == Expr::kTrue || c.exprs[b].kind == Expr::kTrue) {
        Expr copy = c.exprs[c.exprs[a].kind == Expr::kTrue ? b : a];
        copy.cells = cells;
        copy.closed = copy.kind == Expr::kParallel;
        copy.shared.Merge(c.exprs[a].shared);
        copy.shared.Merge(c.exprs[b].shared);
        return c.NewExpr(std::move(copy));
    }
    Expr s{Expr::kSeries, -1, cells, {}};
    AppendFlat(c, a, Expr::kSeries, s.children);
    AppendFlat(c, b, Expr::kSeries, s.children);
    s.shared = c.exprs[a].shared;
    s.shared.Merge(c.exprs[b].shared);
    return c.NewExpr(std::move(s));
}

// Two paths side by side; paths of connections only side by side are one such path.
int Parallel(Circuit& c, int a, int b, const CellSet& cells) {
    if (c.exprs[a].kind == Expr::kTrue && c.exprs[b].kind == Expr::kTrue)
        return c.NewExpr({Expr::kTrue, -1, cells, {}});
    Expr p{Expr::kParallel, -1, cells, {}};
    AppendFlat(c, a, Expr::kParallel, p.children);
    AppendFlat(c, b, Expr::kParallel, p.children);
    for (int i = 0; i < 2; ++i) // a start that both paths share
        p.shared.bits[i] = c.exprs[a].shared.bits[i] & c.exprs[b].shared.bits[i];
    std::stable_sort(p.children.begin(), p.children.end(),
                     [&c](int x, int y) { return c.exprs[x].Key() < c.exprs[y].Key(); });
    return c.NewExpr(std::move(p));
}

bool HoldsBox(const Circuit& c, int e) {
    const Expr& x = c.exprs[e];
    if (x.kind == Expr::kBox) return true;
    for (int child : x.children)
        if (HoldsBox(c, child)) return true;
    return false;
}

// A point that one path reaches and several leave, and that feeds the input of a TMR or CNT: each leaving
// path gets its own copy of the path in front, which the list then reads once per path. This is how the
// drawing of a list shows a start that a box's input shares with the paths beside the box: the box's output
// (or that of a box it feeds) joins them further on, so that the network does not reduce without the copies.
// Only such points are split, so that a bridge drawn by hand is still refused. A path holding a box is never
// copied: the box would stand twice in the list.
bool SplitPoint(Circuit& c, std::vector<Edge>& edges, int rail, int sink) {
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const Edge a = edges[k];
        const int mid = a.to;
        if (!a.alive || !c.feedsBox[mid] || mid == rail || mid == sink || a.from == mid ||
            HoldsBox(c, a.expr))
            continue;
        int in = 0, outs = 0;
        for (const Edge& e : edges) {
            if (!e.alive) continue;
            in += e.to == mid;
            outs += e.from == mid;
        }
        if (in != 1 || outs < 2) continue;
        edges[k].alive = false;
        const std::size_t n = edges.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!edges[i].alive || edges[i].from != mid) continue;
            edges[i].alive = false;
            Edge copy = edges[i];
            copy.from = a.from;
            copy.cells.Merge(a.cells);
            copy.expr = Series(c, a.expr, copy.expr, copy.cells);
            c.exprs[copy.expr].shared.Merge(a.cells);
            copy.alive = true;
            edges.push_back(copy);
        }
        return true;
    }
    return false;
}

// The network in front of one point, reduced by series and parallel steps to a single expression. A network
// that does not reduce (a bridge, a loop) has no instruction list.
int16_t BuildNetwork(Circuit& c, int sinkCell, int sinkPoint, int& out) {
    const int rail = c.Find(kRail);
    const int sink = c.Find(sinkPoint);
    if (sink == rail) return kErrBlockWithoutRelay;
    if (!c.fed[sink]) return c.Cell(sinkCell).left.IsAbsent() ? kErrNotConnected : kErrCircuitImpossible;
    bool leads[kPoints] = {};
    leads[sink] = true;
    for (bool changed = true; changed;) {
        changed = false;
        for (const Edge& e : c.elements)
            if (leads[e.to] && !leads[e.from]) leads[e.from] = changed = true;
    }
    std::vector<Edge> edges;
    for (const Edge& e : c.elements)
        if (c.fed[e.from] && leads[e.to]) edges.push_back(e);
    // Points that a box's output reaches. A path of connections only that joins there beside another path
    // is what the drawing of a list shows for a start shared with a box's input; anywhere else it would short
    // the path beside it.
    bool boxFed[kPoints] = {};
    for (bool changed = true; changed;) {
        changed = false;
        for (const Edge& e : edges)
            if ((boxFed[e.from] || c.exprs[e.expr].kind == Expr::kBox) && !boxFed[e.to])
                boxFed[e.to] = changed = true;
    }

    bool wireBeside = false;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            Edge& a = edges[i];
            if (!a.alive) continue;
            for (std::size_t j = i + 1; j < edges.size(); ++j) {
                Edge& b = edges[j];
                if (!b.alive || b.from != a.from || b.to != a.to) continue;
                if ((c.exprs[a.expr].kind == Expr::kTrue) != (c.exprs[b.expr].kind == Expr::kTrue)) {
                    if (!boxFed[a.to]) return kErrBlockWithoutRelay; // a parallel path of connections only
                    wireBeside = true;
                    continue; // the path in front is copied onto each (SplitPoint)
                }
                a.cells.Merge(b.cells);
                a.expr = Parallel(c, a.expr, b.expr, a.cells);
                b.alive = false;
                changed = true;
            }
        }
        for (Edge& a : edges) {
            const int mid = a.to;
            if (!a.alive || mid == rail || mid == sink || a.from == mid) continue;
            int in = 0, outs = 0;
            Edge* next = nullptr;
            for (Edge& e : edges) {
                if (!e.alive) continue;
                in += e.to == mid;
                if (e.from == mid) {
                    ++outs;
                    next = &e;
                }
            }
            if (in != 1 || outs != 1 || next == &a) continue;
            a.cells.Merge(next->cells);
            a.expr = Series(c, a.expr, next->expr, a.cells);
            a.to = next->to;
            next->alive = false;
            changed = true;
        }
        if (!changed) changed = SplitPoint(c, edges, rail, sink);
    }
    const Edge* last = nullptr;
    for (const Edge& e : edges) {
        if (!e.alive) continue;
        if (last) return wireBeside ? kErrBlockWithoutRelay : kErrCircuitImpossible;
        last = &e;
    }
    if (!last || last->from != rail || last->to != sink) return kErrCircuitImpossible;
    if (c.exprs[last->expr].kind == Expr::kTrue) return kErrBlockWithoutRelay; // fed through connections only
    c.used.Merge(last->cells);
    out = last->expr;
    return 0;
}

int16_t BuildBoxesIn(Circuit& c, int e);

// The inputs of a TMR or CNT box, and of the boxes inside them.
int16_t BuildBox(Circuit& c, int head) {
    if (c.boxState[head] == 2) return 0;
    if (c.boxState[head] == 1) return kErrCircuitImpossible; // the box's own output feeds its input
    c.boxState[head] = 1;
    int16_t r = BuildNetwork(c, head, InPoint(head), c.input[head]);
    if (r == 0 && c.role[head] == Role::kCounter) {
        const int lower = head + kGridColumns;
        r = BuildNetwork(c, lower, InPoint(lower), c.reset[head]);
    }
    if (r == 0) r = BuildBoxesIn(c, c.input[head]);
    if (r == 0 && c.role[head] == Role::kCounter) r = BuildBoxesIn(c, c.reset[head]);
    c.boxState[head] = 2;
    return r;
}

int16_t BuildBoxesIn(Circuit& c, int e) {
    if (c.exprs[e].kind == Expr::kBox) return BuildBox(c, c.exprs[e].cell);
    const std::vector<int> children = c.exprs[e].children;
    for (int child : children) {
        const int16_t r = BuildBoxesIn(c, child);
        if (r != 0) return r;
    }
    return 0;
}

// Reads a matrix as a circuit: the steps up to the networks in front of the output and of every box.
int16_t Analyze(const LadderMatrix& matrix, Circuit& c) {
    c.m = matrix;
    bool any = false;
    for (LadderCell& x : c.m.cells) {
        if (x.IsEmpty())
            x = MakeEmptyCell();
        else
            any = true;
    }
    if (!any) return kErrGridFormat;
    int16_t r = MoveToCorner(c.m);
    if (r == 0) r = CheckLinks(c.m);
    if (r != 0) return r;

    // 3. A group line: GSTR and its GOUT, nothing else.
    if (Code(c.m.At(0, 0)) == kOpGstr) {
        if (c.m.At(0, 1).IsEmpty() || Code(c.m.At(0, 1)) != kOpGout) return kErrGridFormat;
        for (int cell = 0; cell < kGridCells; ++cell)
            if (cell != CellAt(0, 0) && cell != CellAt(0, 1) && !c.Cell(cell).IsEmpty())
                return kErrGridFormat;
        c.group = true;
        return 0;
    }

    r = ClassifyCells(c);
    if (r != 0) return r;
    JoinLinks(c);
    CollectElements(c);
    std::fill(std::begin(c.input), std::end(c.input), -1);
    std::fill(std::begin(c.reset), std::end(c.reset), -1);
    std::fill(std::begin(c.boxState), std::end(c.boxState), uint8_t{0});
    r = BuildNetwork(c, c.output, InPoint(c.output), c.main);
    if (r == 0) r = BuildBoxesIn(c, c.main);
    if (r != 0) return r;
    c.used.Add(c.output);

    // Every part must take part in the line: one the rail reaches that leads nowhere is a branch that does
    // not close; one the rail does not reach is not connected.
    for (int cell = 0; cell < kGridCells; ++cell) {
        const Role role = c.role[cell];
        if (role == Role::kEmpty || role == Role::kWire || role == Role::kLower ||
            role == Role::kCounterReset || c.used.Has(cell))
            continue;
        return c.fed[c.Find(InPoint(cell))] ? kErrCircuitImpossible : kErrNotConnected;
    }
    return 0;
}

// The width of the drawing of an expression as the drawing of a list makes it: series add up, parallel paths
// take the widest, a box stands in the column after the network in front of it.
int DrawnWidth(const Circuit& c, int e) {
    const Expr& x = c.exprs[e];
    switch (x.kind) {
    case Expr::kContact:
        return 1;
    case Expr::kBox: {
        int w = DrawnWidth(c, c.input[x.cell]);
        if (c.role[x.cell] == Role::kCounter) w = std::max(w, DrawnWidth(c, c.reset[x.cell]));
        return w + 1;
    }
    case Expr::kSeries:
    case Expr::kParallel: {
        int w = 0;
        for (int child : x.children)
            w = x.kind == Expr::kSeries ? w + DrawnWidth(c, child) : std::max(w, DrawnWidth(c, child));
        return w;
    }
    default:
        return 0;
    }
}

// The cells of an expression with the networks in front of its boxes.
CellSet DrawnCells(const Circuit& c, int e) {
    const Expr& x = c.exprs[e];
    CellSet cells = x.cells;
    for (int child : x.children) cells.Merge(DrawnCells(c, child));
    if (x.kind == Expr::kBox) {
        cells.Merge(DrawnCells(c, c.input[x.cell]));
        if (c.role[x.cell] == Role::kCounter) cells.Merge(DrawnCells(c, c.reset[x.cell]));
    }
    return cells;
}

// Which parallel paths were joined as a block of their own. The drawing of a list joins parallel blocks one
// after the other, each below the ones before, and widens the top row of the upper block and of the new block
// to the wider of the two; so the top row of a path that starts a joined block reaches as far as the widest
// path of the two blocks. `reach` and `width` are per path; `end[i]` gets the last path of the block that
// path i starts (i itself when it is joined alone).
class ParallelGroups {
public:
    ParallelGroups(const std::vector<int>& width, const std::vector<int>& reach, std::vector<int>& end)
        : width_(width), reach_(reach), end_(end) {}

    // Paths `from` to `last` joined one block after the other to the block whose top path is `top`.
    bool Chain(int top, int from, int last) {
        if (from > last) return true;
        int widest = 0;
        for (int k = top; k < from; ++k) widest = std::max(widest, width_[k]);
        for (int j = from; j <= last; ++j) {
            widest = std::max(widest, width_[j]);
            if (widest > reach_[from]) break;
            if (widest == reach_[from] && Chain(from, from + 1, j) && Chain(top, j + 1, last)) {
                end_[from] = j;
                return true;
            }
        }
        return false;
    }

private:
    const std::vector<int>& width_;
    const std::vector<int>& reach_;
    std::vector<int>& end_;
};

// Writes the instruction list of an analysed circuit.
class Emitter {
public:
    explicit Emitter(const Circuit& c) : c_(c) {}

    bool Full() const { return full_; }
    int32_t Count() const { return count_; }
    const uint32_t* Words() const { return words_; }

    void Put(uint8_t op, const LadderCell* cell, int operands) {
        DecodedInstruction d{};
        d.desc = FindInstructionDesc(OpWordOf(op));
        for (int i = 0; i < 3; ++i) d.kind[i] = kKindConstant;
        for (int i = 0; cell && i < operands && i < 3; ++i) {
            d.kind[i] = cell->kind[i];
            d.value[i] = cell->value[i];
        }
        uint32_t w[4];
        const int n = EncodeInstruction(d, w);
        if (n <= 0 || count_ + n > kMaxGridLineWords) {
            full_ = true;
            return;
        }
        std::copy(w, w + n, words_ + count_);
        count_ += n;
    }

    // The words that leave the expression's value as the newest block.
    void Block(int e) {
        const Expr& x = c_.exprs[e];
        switch (x.kind) {
        case Expr::kContact:
            Put(IsClosedContact(Code(c_.Cell(x.cell))) ? kOpStrNot : kOpStr, &c_.Cell(x.cell), 1);
            return;
        case Expr::kBox:
            Block(c_.input[x.cell]);
            if (c_.role[x.cell] == Role::kCounter) Block(c_.reset[x.cell]);
            Put(Code(c_.Cell(x.cell)), &c_.Cell(x.cell), 2);
            return;
        case Expr::kSeries:
            Block(x.children[0]);
            for (std::size_t i = 1; i < x.children.size(); ++i) Join(x.children[i], true);
            return;
        case Expr::kParallel:
            ParallelBlock(e);
            return;
        default:
            full_ = true; // never: paths of connections only are refused before
            return;
        }
    }

private:
    // Joins an expression to the newest block: a single contact as AND or OR, anything else as a block of
    // its own with AND-STR or OR-STR.
    void Join(int e, bool series) {
        const Expr& x = c_.exprs[e];
        if (x.kind == Expr::kContact) {
            const bool closed = IsClosedContact(Code(c_.Cell(x.cell)));
            Put(series ? (closed ? kOpAndNot : kOpAnd) : (closed ? kOpOrNot : kOpOr), &c_.Cell(x.cell), 1);
            return;
        }
        Block(e);
        Put(series ? kOpAndStr : kOpOrStr, nullptr, 0);
    }

    // The paths of a parallel connection, with the paths of the blocks that close before a connection taken
    // apart too: which of them form a block in the list is read from how far their rows reach. `cells` are
    // the cells whose top row tells how far path `paths.back()` reaches (a closed block's connections lie in
    // its top path's row).
    void CollectPaths(int e, const CellSet& above, std::vector<int>& paths,
                      std::vector<CellSet>& cells) const {
        bool first = true;
        for (int child : c_.exprs[e].children) {
            CellSet reachCells = DrawnCells(c_, child);
            if (first) reachCells.Merge(above);
            const Expr& x = c_.exprs[child];
            if (x.kind == Expr::kParallel) {
                CollectPaths(child, reachCells, paths, cells);
            } else {
                paths.push_back(child);
                cells.push_back(reachCells);
            }
            first = false;
        }
    }

    void ParallelBlock(int e) {
        std::vector<int> paths;
        std::vector<CellSet> cells;
        CollectPaths(e, CellSet{}, paths, cells);
        const int n = static_cast<int>(paths.size());
        int start = kGridColumns;
        const CellSet all = DrawnCells(c_, e);
        for (int cell = 0; cell < kGridCells; ++cell)
            if (all.Has(cell)) start = std::min(start, cell % kGridColumns);
        std::vector<int> width(n), reach(n), end(n);
        for (int i = 0; i < n; ++i) {
            width[i] = DrawnWidth(c_, paths[i]);
            const int top = DrawnCells(c_, paths[i]).First() / kGridColumns;
            for (int col = 0; col < kGridColumns; ++col)
                if (cells[i].Has(top * kGridColumns + col)) reach[i] = col + 1 - start;
            end[i] = i;
        }
        // A grid not drawn from a list may match no grouping, or hold more parallel paths than a drawing has
        // rows (the search would grow too long): its paths are then joined one by one.
        ParallelGroups groups(width, reach, end);
        if (n > kGridRows || !groups.Chain(0, 1, n - 1))
            for (int i = 0; i < n; ++i) end[i] = i;
        Paths(paths, end, 0, n - 1);
    }

    void Paths(const std::vector<int>& paths, const std::vector<int>& end, int top, int last) {
        Block(paths[top]);
        for (int i = top + 1; i <= last; i = end[i] + 1) {
            if (end[i] == i) {
                Join(paths[i], false);
            } else {
                Paths(paths, end, i, end[i]);
                Put(kOpOrStr, nullptr, 0);
            }
        }
    }

    const Circuit& c_;
    uint32_t words_[kMaxGridLineWords];
    int32_t count_ = 0;
    bool full_ = false;
};

// A normal form of a circuit that two drawings of one line share: series and parallel connections
// flattened, parallel paths sorted, the same path twice kept once, and a part that starts several parallel
// paths drawn once in front of them (as the drawing of a list does).
struct Canon {
    char kind; // 'L' leaf, 'S' series, 'P' parallel
    std::string leaf;
    std::vector<Canon> children;
};

std::string Text(const Canon& t) {
    if (t.kind == 'L') return t.leaf;
    std::string s(1, t.kind);
    s += '(';
    for (std::size_t i = 0; i < t.children.size(); ++i) s += (i ? "," : "") + Text(t.children[i]);
    return s + ')';
}

Canon Normalise(Canon t) {
    if (t.kind == 'L') return t;
    std::vector<Canon> flat;
    for (Canon& child : t.children) {
        Canon n = Normalise(std::move(child));
        if (n.kind == t.kind)
            flat.insert(flat.end(), n.children.begin(), n.children.end());
        else
            flat.push_back(std::move(n));
    }
    t.children = std::move(flat);
    if (t.kind == 'P') {
        std::sort(t.children.begin(), t.children.end(),
                  [](const Canon& a, const Canon& b) { return Text(a) < Text(b); });
        t.children.erase(std::unique(t.children.begin(), t.children.end(),
                                     [](const Canon& a, const Canon& b) { return Text(a) == Text(b); }),
                         t.children.end());
        // Parallel series paths with the same first part: the part once, then the rests in parallel.
        for (std::size_t i = 0; i < t.children.size(); ++i) {
            if (t.children[i].kind != 'S') continue;
            const std::string head = Text(t.children[i].children[0]);
            std::vector<std::size_t> same{i};
            for (std::size_t j = i + 1; j < t.children.size(); ++j)
                if (t.children[j].kind == 'S' && Text(t.children[j].children[0]) == head) same.push_back(j);
            if (same.size() < 2) continue;
            Canon rests{'P', {}, {}};
            for (std::size_t k : same) {
                Canon rest{'S', {}, {}};
                rest.children.assign(t.children[k].children.begin() + 1, t.children[k].children.end());
                rests.children.push_back(rest.children.size() == 1 ? rest.children[0] : rest);
            }
            Canon factored{'S', {}, {t.children[i].children[0], rests}};
            for (auto k = same.rbegin(); k != same.rend(); ++k)
                t.children.erase(t.children.begin() + static_cast<std::ptrdiff_t>(*k));
            t.children.push_back(factored);
            return Normalise(std::move(t));
        }
    }
    if (t.children.size() == 1) return t.children[0];
    return t;
}

std::string OperandsText(const LadderCell& x, int count) {
    std::string s;
    for (int i = 0; i < count && i < 3; ++i)
        s += std::to_string(x.kind[i] & 0xF) + ":" + std::to_string(static_cast<uint32_t>(x.value[i])) + ";";
    return s;
}

Canon CanonOf(const Circuit& c, int e) {
    const Expr& x = c.exprs[e];
    switch (x.kind) {
    case Expr::kContact:
        return {
            'L', (IsClosedContact(Code(c.Cell(x.cell))) ? "N" : "A") + OperandsText(c.Cell(x.cell), 1), {}};
    case Expr::kBox: {
        std::string leaf = (c.role[x.cell] == Role::kCounter ? "C" : "T") + OperandsText(c.Cell(x.cell), 2);
        leaf += "{" + Text(Normalise(CanonOf(c, c.input[x.cell]))) + "}";
        if (c.role[x.cell] == Role::kCounter)
            leaf += "{" + Text(Normalise(CanonOf(c, c.reset[x.cell]))) + "}";
        return {'L', leaf, {}};
    }
    case Expr::kSeries:
    case Expr::kParallel: {
        Canon t{x.kind == Expr::kSeries ? 'S' : 'P', {}, {}};
        for (int child : x.children) t.children.push_back(CanonOf(c, child));
        return t;
    }
    default:
        return {'L', "1", {}};
    }
}

std::string CircuitText(const Circuit& c) {
    if (c.group) return "G" + OperandsText(c.m.At(0, 0), 1) + OperandsText(c.m.At(0, 1), 1);
    const LadderCell& out = c.Cell(c.output);
    const InstructionDesc* d = FindInstructionDesc(out.op);
    return "O" + std::to_string(Code(out)) + ":" + OperandsText(out, d ? d->operandCount : 0) + "=" +
           Text(Normalise(CanonOf(c, c.main)));
}

} // namespace

int16_t GridToInstructionList(LadderLineRecord& list, const LadderMatrix& matrix) {
    list.count = 0;
    std::unique_ptr<Circuit> c(new (std::nothrow) Circuit);
    if (!c) return -1;
    int16_t r = Analyze(matrix, *c);
    if (r != 0) return r;

    std::unique_ptr<Emitter> emit(new (std::nothrow) Emitter(*c));
    if (!emit) return -1;
    if (c->group) {
        emit->Put(kOpGstr, &c->m.At(0, 0), 1);
        emit->Put(kOpGout, &c->m.At(0, 1), 1);
    } else {
        emit->Block(c->main);
        const LadderCell& out = c->Cell(c->output);
        const InstructionDesc* d = FindInstructionDesc(out.op);
        emit->Put(Code(out), &out, d ? d->operandCount : 0);
    }
    if (emit->Full()) return kErrListTooLong;

    // The list must draw back as the same circuit: the drawing has its own limits (rows, columns, nesting),
    // and operand values it cannot hold would come back changed.
    if (CheckDrawable(emit->Count(), emit->Words()) != 0) return kErrCircuitImpossible;
    LadderMatrix redrawn;
    if (InstructionListToGrid(redrawn, emit->Words(), emit->Count()) != 0) return kErrCircuitImpossible;
    std::unique_ptr<Circuit> back(new (std::nothrow) Circuit);
    if (!back) return -1;
    if (Analyze(redrawn, *back) != 0 || CircuitText(*back) != CircuitText(*c)) return kErrCircuitImpossible;

    std::copy(emit->Words(), emit->Words() + emit->Count(), list.words);
    list.count = static_cast<uint16_t>(emit->Count());
    return 0;
}
