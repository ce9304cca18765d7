/*
 * Keeps named lists of plug-ins and switches the game from the plug-ins now on to those of one
 * list. Edits go through ChangeSets, which reads the sets, applies a callback and saves them
 * within one register session. Using a set takes another path: UsePluginSet settles an interrupted
 * change, reads what is on and off, has PlanUse compare that with the set, and gives the plan to
 * SetSwitch. SetSwitch runs it one plug-in at a time through DisablePlugin and EnablePlugin, and
 * notes what it did so that a failure can be undone.
 */
#include "plugins/plugin_sets.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "platform/code_page.h"
#include "plugins/plugin_register.h"
#include "plugins/register_session.h"

namespace hangar {

namespace {

SetResult Status(SetStatus status) {
  SetResult result;
  result.status = status;
  return result;
}

// Names are compared byte for byte, so two that differ in case are two sets. The iterator points
// into the caller's vector, which lets the callers replace or erase the set in place.
std::vector<PluginSet>::iterator FindSet(std::vector<PluginSet>& sets, std::string_view name) {
  return std::find_if(sets.begin(), sets.end(),
                      [&](const PluginSet& set) { return set.name == name; });
}

// Reads the sets under the register's lock, lets `change` change them, and saves them when it
// returns kDone.
SetResult ChangeSets(const GameLayout& layout, const LockWait& wait, PluginFiles& files,
                     const std::function<SetStatus(std::vector<PluginSet>&)>& change) {
  // Stays in scope until the function returns, so the read, the change and the save share one hold
  // of the lock.
  const RegisterSession session(layout, wait, files);
  if (!session.Ready()) {
    SetResult result = Status(SetStatus::kNotSettled);
    result.settle = session.settle();
    return result;
  }
  std::optional<std::vector<PluginSet>> sets = ReadPluginSets(layout.SetsPath());
  // Stops before `change` runs: going on with an empty list would make the save replace a file
  // that holds sets with one that lacks them.
  if (!sets) return Status(SetStatus::kListUnreadable);
  const SetStatus status = change(*sets);
  // Any other status drops the vector in memory and leaves the file as it was.
  if (status != SetStatus::kDone) return Status(status);
  if (!SavePluginSets(layout.SetsPath(), *sets, files)) return Status(SetStatus::kListNotSaved);
  return Status(SetStatus::kDone);
}

// Keeps the register's order, which PlanUse compares place by place and a saved set takes as its
// own.
std::vector<SetEntry> EntriesOf(const std::vector<PluginRecord>& records) {
  std::vector<SetEntry> entries;
  for (const PluginRecord& record : records) entries.push_back({record.install_time, record.name});
  return entries;
}

bool Holds(const std::vector<SetEntry>& entries, const SetEntry& plugin) {
  return std::find(entries.begin(), entries.end(), plugin) != entries.end();
}

// What a use does: the plug-ins to switch off, in turn, then those to switch on.
struct SetPlan {
  // Latest first, the reverse of the register's order.
  std::vector<SetEntry> off;
  std::vector<SetEntry> on;
  // Told to the caller, not acted on.
  std::vector<SetEntry> missing;
};

// The plug-ins on that agree with the set from its start stay; every later one goes off, and
// comes on again in its place when the set holds it.
SetPlan PlanUse(const PluginSet& set, const std::vector<SetEntry>& on,
                const std::vector<SetEntry>& off) {
  SetPlan plan;
  std::vector<SetEntry> wanted;
  for (const SetEntry& plugin : set.plugins) {
    // A plug-in named twice counts once, at its first place. Twice in `wanted`, it could be
    // switched on twice, and the second EnablePlugin would find no listing for it and undo the
    // whole run.
    if (Holds(wanted, plugin)) continue;
    if (Holds(on, plugin) || Holds(off, plugin)) {
      wanted.push_back(plugin);
    } else {
      plan.missing.push_back(plugin);
    }
  }
  // Stops at the first difference or at the end of the shorter list. With A B C on and a set of A
  // C E, it stops at B against C: A stays, C and B go off in that order, then C and E come on.
  // With A B on and a set of A B C, nothing goes off and C comes on.
  const auto kept = std::mismatch(on.begin(), on.end(), wanted.begin(), wanted.end());
  plan.off.assign(std::make_reverse_iterator(on.end()), std::make_reverse_iterator(kept.first));
  plan.on.assign(kept.second, wanted.end());
  return plan;
}

// Runs a plan, and on the first failure puts back what it did.
class SetSwitch {
 public:
  // The question is wrapped once here, so one answer serves every switch of the run.
  SetSwitch(const GameLayout& layout, const OverwriteQuestion& may_overwrite,
            std::string_view temp_root, const LockWait& wait, PluginFiles& files)
      : layout_(layout),
        may_overwrite_(AskedOnce(may_overwrite)),
        temp_root_(temp_root),
        wait_(wait),
        files_(files) {}

  // The order of the two loops matters: a plug-in may stand in both lists, and EnablePlugin works
  // from the listing that DisablePlugin saves. Any failed switch ends the run with its result
  // already filled in.
  SetResult Run(const SetPlan& plan) {
    SetResult result;
    result.missing = plan.missing;
    for (const SetEntry& plugin : plan.off) {
      if (!Switch(plugin, false, result)) return result;
    }
    for (const SetEntry& plugin : plan.on) {
      if (!Switch(plugin, true, result)) return result;
    }
    // Counted after the last switch has succeeded, so a failed run reports zero for both.
    result.switched_off = static_cast<int>(switched_off_.size());
    result.switched_on = static_cast<int>(switched_on_.size());
    return result;
  }

 private:
  bool Switch(const SetEntry& plugin, bool on, SetResult& result) {
    // kLast places the plug-in without regard to where it stood before, so that the register ends
    // up in the set's order and not in the old one.
    const SwitchResult switched = on ? EnablePlugin(layout_, plugin.install_time, may_overwrite_,
                                                    temp_root_, wait_, files_, EnablePlace::kLast)
                                     : DisablePlugin(layout_, plugin.install_time, wait_, files_);
    // Noted for PutBack under the time that finds it again. A plug-in switched on may have got a
    // new InstallTime, so the one from the result is taken and not the one from the set.
    if (switched.status == SwitchStatus::kDone) {
      (on ? switched_on_ : switched_off_)
          .push_back({on ? switched.install_time : plugin.install_time, plugin.name});
      return true;
    }
    // The cause is stored before the undo, which may turn the status into kNotRestored but leaves
    // `failed` and `switched` alone. The plug-in that failed is in neither list, so PutBack does
    // not touch it.
    result.status = SetStatus::kSwitchFailed;
    result.failed = plugin;
    result.switched = switched;
    PutBack(result);
    return false;
  }

  // What was switched on goes off again, latest first; then what was switched off comes on
  // again, in the register's order, over the files it overwrote before.
  void PutBack(SetResult& result) {
    // A plug-in that cannot be put back is noted and the loop goes on, so that one failure does
    // not keep the others from being restored.
    for (auto plugin = switched_on_.rbegin(); plugin != switched_on_.rend(); ++plugin) {
      if (DisablePlugin(layout_, plugin->install_time, wait_, files_).status !=
          SwitchStatus::kDone) {
        result.not_restored.push_back(*plugin);
      }
    }
    // Answers in the player's place: a refusal here would leave a plug-in off that was on before
    // the run.
    const auto yes = [](const std::vector<Overwrite>&) { return true; };
    // Plug-ins switched off as D, C, B come on again as B, C, D.
    for (auto plugin = switched_off_.rbegin(); plugin != switched_off_.rend(); ++plugin) {
      if (EnablePlugin(layout_, plugin->install_time, yes, temp_root_, wait_, files_).status !=
          SwitchStatus::kDone) {
        result.not_restored.push_back(*plugin);
      }
    }
    if (!result.not_restored.empty()) result.status = SetStatus::kNotRestored;
  }

  // These are references and a view, not copies, so what the constructor was given must outlive
  // the object. UsePluginSet uses it as a temporary within one statement.
  const GameLayout& layout_;
  const OverwriteQuestion may_overwrite_;
  const std::string_view temp_root_;
  const LockWait& wait_;
  PluginFiles& files_;
  // Both lists hold finished switches in the order they were done; PutBack walks them backwards.
  std::vector<SetEntry> switched_off_;
  std::vector<SetEntry> switched_on_;
};

}  // namespace

std::optional<std::vector<PluginSet>> ListPluginSets(const GameLayout& layout) {
  return ReadPluginSets(layout.SetsPath());
}

SetResult SavePluginSet(const GameLayout& layout, std::string_view name, const LockWait& wait,
                        PluginFiles& files) {
  if (name.empty()) return Status(SetStatus::kNameEmpty);
  return ChangeSets(layout, wait, files, [&](std::vector<PluginSet>& sets) {
    // Read inside the callback, so under the same lock as the sets. ReadRegisterRecords would not
    // do here: it turns an unreadable register into no records, and an empty set would then
    // replace a good one.
    const std::optional<std::vector<PluginRecord>> records =
        LoadRegisterRecords(layout.RegisterPath());
    if (!records) return SetStatus::kRegisterUnreadable;
    PluginSet set{.name = std::string(name), .plugins = EntriesOf(*records)};
    const auto same = FindSet(sets, name);
    // A replaced set keeps its place in the file; a new one goes to the end.
    if (same != sets.end()) {
      *same = std::move(set);
    } else {
      sets.push_back(std::move(set));
    }
    return SetStatus::kDone;
  });
}

SetResult StorePluginSet(const GameLayout& layout, const PluginSet& set, bool replace,
                         const LockWait& wait, PluginFiles& files) {
  if (set.name.empty()) return Status(SetStatus::kNameEmpty);
  return ChangeSets(layout, wait, files, [&](std::vector<PluginSet>& sets) {
    const auto same = FindSet(sets, set.name);
    // `replace` counts just when the name is taken. Refusing returns a status other than kDone, so
    // ChangeSets saves nothing.
    if (same == sets.end()) {
      sets.push_back(set);
    } else if (replace) {
      *same = set;
    } else {
      return SetStatus::kNameTaken;
    }
    return SetStatus::kDone;
  });
}

SetResult DeletePluginSet(const GameLayout& layout, std::string_view name, const LockWait& wait,
                          PluginFiles& files) {
  return ChangeSets(layout, wait, files, [&](std::vector<PluginSet>& sets) {
    const auto same = FindSet(sets, name);
    if (same == sets.end()) return SetStatus::kNotFound;
    sets.erase(same);
    return SetStatus::kDone;
  });
}

SetResult UsePluginSet(const GameLayout& layout, std::string_view name,
                       const OverwriteQuestion& may_overwrite, std::string_view temp_root,
                       const LockWait& wait, PluginFiles& files) {
  // Looked up before anything is settled or switched, so an unknown name ends the call without
  // touching the game.
  std::optional<std::vector<PluginSet>> sets = ListPluginSets(layout);
  if (!sets) return Status(SetStatus::kListUnreadable);
  const auto set = FindSet(*sets, name);
  if (set == sets->end()) return Status(SetStatus::kNotFound);
  // Has to come before the register and the disabled list are read, since settling may change what
  // is on and the plan would then start from a state that is gone.
  const SettleResult settle = SettleInterruptedChange(layout, wait);
  if (settle != SettleResult::kSettled) {
    SetResult result = Status(SetStatus::kNotSettled);
    result.settle = settle;
    return result;
  }
  const std::optional<std::vector<PluginRecord>> records =
      LoadRegisterRecords(layout.RegisterPath());
  if (!records) return Status(SetStatus::kRegisterUnreadable);
  std::vector<SetEntry> off;
  for (const DisabledPlugin& plugin : DisabledPlugins(layout)) {
    off.push_back({plugin.install_time, plugin.name});
  }
  const SetPlan plan = PlanUse(*set, EntriesOf(*records), off);
  return SetSwitch(layout, may_overwrite, temp_root, wait, files).Run(plan);
}

std::string SetEntryText(const SetEntry& plugin) {
  return AnsiToUtf8(plugin.name) + "（InstallTime " + AnsiToUtf8(plugin.install_time) + "）";
}

std::string SetProblemText(const SetResult& result, const GameLayout& layout,
                           std::string_view name) {
  const std::string sets_path = AnsiToUtf8(layout.SetsPath());
  switch (result.status) {
    case SetStatus::kDone:
      return "";
    case SetStatus::kNameEmpty:
      return "插件组合的名称不能为空";
    case SetStatus::kNotFound:
      return "没有名为 " + AnsiToUtf8(name) + " 的插件组合";
    case SetStatus::kNameTaken:
      return "已有名为 " + AnsiToUtf8(name) + " 的插件组合，未做任何改动；请先删除或改名";
    case SetStatus::kListUnreadable:
      return "插件组合文件无法读取：" + sets_path;
    case SetStatus::kListNotSaved:
      return "无法保存插件组合文件，未做任何改动：" + sets_path;
    case SetStatus::kRegisterUnreadable:
      return "插件记录文件无法读取：" + AnsiToUtf8(layout.RegisterPath());
    case SetStatus::kNotSettled:
      return SettleProblemText(result.settle, layout);
    // Both go on to the shared text below: the same cause, with a different ending.
    case SetStatus::kSwitchFailed:
    case SetStatus::kNotRestored:
      break;
  }
  // A refused overwrite is the player's own choice, so it is told as a cancellation, without the
  // plug-in or a reason.
  std::string text =
      result.switched.status == SwitchStatus::kOverwriteRefused
          ? "切换插件组合已取消：有文件将被覆盖"
          : "切换插件组合失败：" + SetEntryText(result.failed) + "\n" +
                SwitchProblemText(result.switched, layout, result.failed.install_time);
  if (result.status == SetStatus::kSwitchFailed) return text + "\n所有插件已恢复原来的状态";
  text += "\n以下插件未能恢复原来的状态：";
  for (const SetEntry& plugin : result.not_restored) text += "\n  " + SetEntryText(plugin);
  return text;
}

}  // namespace hangar
