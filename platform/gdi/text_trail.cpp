/*
 * Keeps, for each surface, the texts drawn on it in surface coordinates, in one process-wide map
 * keyed by surface address and guarded by one mutex. NoteDrawnText adds a text, TrailCover removes
 * the texts a DC drew over, TrailCopy moves texts from a copied area to its destination, and
 * TrailTextsOn hands out a copy. Each entry holds a weak pointer to its surface. An entry whose
 * surface has died, or whose address now belongs to another surface, is dropped when it is next
 * looked up or at a periodic sweep. The atomic flag lets every hook return before taking the lock.
 */
#include "platform/gdi/text_trail.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/text_trail_hooks.h"

namespace plat {

namespace {

struct SurfaceTexts {
  std::weak_ptr<Surface> owner;  // a surface made later at the same address is another one
  std::vector<TrailText> texts;
};

// Every field is guarded by `mutex`; notesSinceSweep counts notes toward the next sweep.
struct Trail {
  std::mutex mutex;
  std::unordered_map<const Surface*, SurfaceTexts> surfaces;
  unsigned notesSinceSweep = 0;
};

// Read without the lock so that hooks return at once while the trail is off; written only under
// the lock.
std::atomic<bool> g_on{false};

Trail& TheTrail() {
  static Trail trail;
  return trail;
}

// How many texts are noted between two sweeps of surfaces that are gone.
constexpr unsigned kSweepEvery = 256;

// Sums in 64 bits so large coordinates cannot overflow before halving, e.g. left 10, right 21
// gives x 15.
POINT Middle(const RECT& r) {
  return POINT{static_cast<LONG>((static_cast<std::int64_t>(r.left) + r.right) / 2),
               static_cast<LONG>((static_cast<std::int64_t>(r.top) + r.bottom) / 2)};
}

// Half-open: the right and bottom edges are outside the box.
bool InBox(const POINT& p, const gdi::Box& box) {
  return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
}

// Whether the DC drew at `p` (surface coordinates) when it drew `box`.
bool Drawn(const HDC__& dc, const gdi::Box& box, const POINT& p) {
  // Pixels outside the clip were not changed, so a text whose middle lies there stays.
  return InBox(p, box) && dc.clip.contains(p.x, p.y);
}

// The texts of a live surface; null when it holds none. The lock is held.
std::vector<TrailText>* TextsOf(Trail& trail, const SurfacePtr& surface) {
  const auto it = trail.surfaces.find(surface.get());
  if (it == trail.surfaces.end()) return nullptr;
  // A matching address is not enough: a surface made later at a freed address gives a different
  // lock(), and the stale texts are erased rather than shown on it.
  if (it->second.owner.expired() || it->second.owner.lock() != surface) {
    trail.surfaces.erase(it);
    return nullptr;
  }
  return &it->second.texts;
}

std::vector<TrailText>& TextsToFill(Trail& trail, const SurfacePtr& surface) {
  if (std::vector<TrailText>* texts = TextsOf(trail, surface)) return *texts;
  // operator[] makes a new entry, also where TextsOf has just erased a stale one.
  SurfaceTexts& fresh = trail.surfaces[surface.get()];
  fresh.owner = surface;
  return fresh.texts;
}

void Sweep(Trail& trail) {
  // Drops entries of destroyed surfaces that may never be looked up again; NoteDrawnText runs it
  // once every kSweepEvery notes.
  std::erase_if(trail.surfaces, [](const auto& entry) { return entry.second.owner.expired(); });
}

void RemoveDrawnOver(std::vector<TrailText>& texts, const HDC__& dc, const gdi::Box& box) {
  std::erase_if(texts, [&](const TrailText& t) { return Drawn(dc, box, Middle(t.rect)); });
}

}  // namespace

void TrackDrawnTexts(bool on) {
  Trail& trail = TheTrail();
  std::lock_guard lock(trail.mutex);
  g_on = on;
  // Switching on again starts from an empty trail.
  if (!on) trail.surfaces.clear();
}

bool TracksDrawnTexts() { return g_on; }

void NoteDrawnText(HDC hdc, const RECT& rect, const std::string& text, COLORREF colour) {
  if (!g_on || text.empty()) return;
  const HDC__* dc = gdi::FindDC(hdc);
  if (!dc || !dc->surface) return;
  // Stored in surface coordinates so the texts compare directly with the boxes the hooks pass.
  const gdi::Box box = gdi::SurfaceBox(*dc, rect.left, rect.top, rect.right, rect.bottom);
  const RECT placed{static_cast<LONG>(box.left), static_cast<LONG>(box.top), static_cast<LONG>(box.right),
                    static_cast<LONG>(box.bottom)};
  Trail& trail = TheTrail();
  std::lock_guard lock(trail.mutex);
  if (++trail.notesSinceSweep >= kSweepEvery) {
    trail.notesSinceSweep = 0;
    Sweep(trail);
  }
  std::vector<TrailText>& texts = TextsToFill(trail, dc->surface);
  // Only an identical rectangle is replaced; the new text goes last, which keeps the list oldest
  // first.
  std::erase_if(texts, [&](const TrailText& t) {
    return t.rect.left == placed.left && t.rect.top == placed.top && t.rect.right == placed.right &&
           t.rect.bottom == placed.bottom;
  });
  texts.push_back(TrailText{placed, text, colour});
}

std::vector<TrailText> TrailTextsOn(const Surface* surface) {
  Trail& trail = TheTrail();
  std::lock_guard lock(trail.mutex);
  const auto it = trail.surfaces.find(surface);
  // Returns a copy so the caller reads it outside the lock; an expired entry reads as empty.
  if (it == trail.surfaces.end() || it->second.owner.expired()) return {};
  return it->second.texts;
}

namespace gdi {

void TrailCover(const HDC__& dc, const Box& box) {
  if (!g_on || !dc.surface || box.empty()) return;
  Trail& trail = TheTrail();
  std::lock_guard lock(trail.mutex);
  if (std::vector<TrailText>* texts = TextsOf(trail, dc.surface)) RemoveDrawnOver(*texts, dc, box);
}

void TrailCopy(const HDC__& dc, const Box& box, const SurfacePtr& source, std::int64_t dx, std::int64_t dy) {
  if (!g_on || !dc.surface || !source || box.empty()) return;
  Trail& trail = TheTrail();
  std::lock_guard lock(trail.mutex);
  // What comes along is read before the destination changes: source and
  // destination may be one surface.
  std::vector<TrailText> carried;
  if (const std::vector<TrailText>* from = TextsOf(trail, source)) {
    for (const TrailText& t : *from) {
      TrailText moved = t;
      // A source pixel (x + dx, y + dy) lands at (x, y); e.g. a rect (100,50)-(140,60) with dx 20,
      // dy 10 becomes (80,40)-(120,50).
      moved.rect = RECT{static_cast<LONG>(t.rect.left - dx), static_cast<LONG>(t.rect.top - dy),
                        static_cast<LONG>(t.rect.right - dx), static_cast<LONG>(t.rect.bottom - dy)};
      if (Drawn(dc, box, Middle(moved.rect))) carried.push_back(std::move(moved));
    }
  }
  std::vector<TrailText>* to = TextsOf(trail, dc.surface);
  // The copied pixels replace whatever lay under the box, so texts there go even when nothing is
  // carried.
  if (to) RemoveDrawnOver(*to, dc, box);
  if (carried.empty()) return;
  // A destination entry is made only when there is something to add.
  if (!to) to = &TextsToFill(trail, dc.surface);
  for (TrailText& t : carried) to->push_back(std::move(t));
}

}  // namespace gdi
}  // namespace plat
