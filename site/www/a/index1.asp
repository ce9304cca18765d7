<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>dizez 插件站 - 插件目录</title>
<link rel="stylesheet" href="/a/site.css">
</head>
<body>
<header class="top">
  <span class="logo">dizez 插件站<small>坦克世界插件</small></span>
  <nav>
    <a href="/a/index1.asp" class="on">插件目录</a>
    <a href="/b/index1.asp">留言板</a>
    <a href="/forum.php?mod=viewthread&amp;tid=86&amp;extra=page%3D1">论坛</a>
  </nav>
</header>
<main>
  <div class="bar">共 3 个插件 · 适用于游戏版本 0.9.19.0.2 · 点“下载”打开插件的下载页</div>

  <article class="plugin">
    <img src="/a/img/sight.jpg" width="160" height="100" alt="精准瞄准镜">
    <div class="info">
      <h2>精准瞄准镜<small>v2.1</small></h2>
      <div class="meta">作者：dizez · 大小：9 KB · 更新：2026-11-28</div>
      <p>绿色十字准星，狙击模式下显示距离与装填时间。适合所有车辆。</p>
    </div>
    <a class="get" href="/dl/sight.html" target="_blank">下载</a>
  </article>

  <article class="plugin">
    <img src="/a/img/hangar-night.jpg" width="160" height="100" alt="夜色车库">
    <div class="info">
      <h2>夜色车库<small>v1.0</small></h2>
      <div class="meta">作者：月光工作室 · 大小：7.6 MB · 更新：2026-12-05</div>
      <p>把车库换成月夜场景，灯光柔和，不影响帧数。贴图较大，下载需要一点时间。</p>
    </div>
    <a class="get" href="/dl/hangar-night.html" target="_blank">下载</a>
  </article>

  <article class="plugin">
    <img src="/a/img/voice-cn.jpg" width="160" height="100" alt="中文战报语音">
    <div class="info">
      <h2>中文战报语音<small>v3.0</small></h2>
      <div class="meta">作者：老王 · 大小：8 KB · 更新：2026-10-17</div>
      <p>击穿、跳弹、起火都有中文语音提示。</p>
    </div>
    <a class="get" href="/dl/voice-cn.html" target="_blank">下载</a>
  </article>
</main>
<footer>dizez 插件站 · 插件均来自玩家投稿，安装前请备份 res_mods 文件夹</footer>
</body>
</html>
