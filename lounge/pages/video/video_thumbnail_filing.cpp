/*
 * Moves finished thumbnail bitmaps into the list array or the folder preview records, and frees
 * those that are replaced, dropped or outside the kept range. Free nulls each slot it deletes, so
 * freeing a slot again does nothing. FileThumbnails returns where each kept bitmap went.
 */
#include "lounge/pages/video/video_thumbnail_filing.h"

#include <algorithm>

#include "platform/gdi/objects.h"

namespace {

void Free(plat::HBITMAP& bitmap) {
  if (bitmap) plat::DeleteObject(bitmap);
  bitmap = nullptr;
}

}  // namespace

void FreeFolderPreviews(std::vector<VideoFolderPreview>& previews) {
  for (auto& record : previews) {
    for (auto& bitmap : record.bitmaps) Free(bitmap);
  }
  previews.clear();
}

void FreeThumbnails(std::vector<plat::HBITMAP>& thumbnails) {
  for (auto& bitmap : thumbnails) Free(bitmap);
  thumbnails.clear();
}

// The array keeps its size. With 10 entries, first 3 and last 6 frees 0 to 2 and 6 to 9.
void KeepThumbnailsIn(std::vector<plat::HBITMAP>& thumbnails, std::size_t first, std::size_t last) {
  for (std::size_t i = 0; i < thumbnails.size(); ++i) {
    if (i < first || i >= last) Free(thumbnails[i]);
  }
}

void PutThumbnail(std::vector<plat::HBITMAP>& thumbnails, std::size_t index, plat::HBITMAP bitmap) {
  // Index 5 on a 2-entry array grows it to 6, with nulls at 2 to 4.
  if (index >= thumbnails.size()) thumbnails.resize(index + 1, nullptr);
  // Without this check, storing the bitmap already there would delete it and leave a dead handle
  // in the slot.
  if (thumbnails[index] != bitmap) Free(thumbnails[index]);
  thumbnails[index] = bitmap;
}

std::vector<FiledThumbnail> FileThumbnails(std::vector<VideoThumbnailRequest> done,
                                           const std::vector<std::string>& list,
                                           std::vector<plat::HBITMAP>& thumbnails,
                                           std::vector<VideoFolderPreview>& previews) {
  std::vector<FiledThumbnail> filed;
  for (auto& request : done) {
    if (!request.bitmap) continue;
    if (request.kind == 1) {
      // Kind 1 goes to the first list entry with the path; a path no longer listed has its bitmap
      // freed.
      const auto found = std::find(list.begin(), list.end(), request.path);
      if (found == list.end()) {
        Free(request.bitmap);
        continue;
      }
      const auto index = static_cast<std::size_t>(found - list.begin());
      PutThumbnail(thumbnails, index, request.bitmap);
      filed.push_back({request.entry, 1, static_cast<int>(index), request.path, request.bitmap});
      continue;
    }
    // A folder preview: the record named by the request when it still holds
    // the path there, else whichever record and slot hold it now.
    int where = -1;
    // Index 20 gives record 2, slot 2. The >= 0 test comes first, so a negative index never
    // reaches paths.
    const int record = request.index / 9;
    const int slot = request.index % 9;
    if (request.index >= 0 && record < static_cast<int>(previews.size()) &&
        previews[record].paths[slot] == request.path) {
      where = request.index;
    }
    // Falls back to the first record and slot, in order, that hold the path, so a preview whose
    // record moved still lands on it.
    for (int r = 0; where < 0 && r < static_cast<int>(previews.size()); ++r) {
      for (int s = 0; s < 9; ++s) {
        if (previews[r].paths[s] == request.path) {
          where = r * 9 + s;
          break;
        }
      }
    }
    if (where < 0) {
      Free(request.bitmap);
      continue;
    }
    plat::HBITMAP& target = previews[where / 9].bitmaps[where % 9];
    if (target != request.bitmap) Free(target);
    target = request.bitmap;
    filed.push_back({request.entry, 0, where, request.path, request.bitmap});
  }
  return filed;
}
