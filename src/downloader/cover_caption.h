#pragma once

namespace hangar {

// The cover label's caption while a download runs: the download window starts with it and the
// files window puts it back over the completion's caption.
inline constexpr char kCoverCaption[] = "已开始下载，点我重新获取下载地址...";

}  // namespace hangar
