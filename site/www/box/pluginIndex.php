<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>坦克盒子 - 插件中心</title>
<link rel="stylesheet" href="/box/box.css">
</head>
<body>
<header>
  <b>坦克盒子 · 插件中心</b>
  <nav>
    <a href="/box/pluginIndex.php" class="on">插件</a>
    <a href="/box/playerSearch.php">战绩查询</a>
  </nav>
</header>
<div class="tabs">
  <a href="/box/pluginIndex.php?sort=hot" class="on">最热</a>
  <a href="/box/pluginIndex.php?sort=new">最新</a>
  <a href="/box/pluginIndex.php?sort=all">全部</a>
</div>
<ul class="list">
  <li>
    <img src="/box/img/sight.jpg" alt="">
    <div class="info">
      <div class="name">精准瞄准镜 2.1</div>
      <div class="meta">dizez · 12,408 次下载 · 瞄准镜</div>
    </div>
    <a class="dl" href="/box/Download.php?id=1">下载</a>
  </li>
  <li>
    <img src="/box/img/hangar-night.jpg" alt="">
    <div class="info">
      <div class="name">夜色车库 1.0</div>
      <div class="meta">月光工作室 · 3,156 次下载 · 车库</div>
    </div>
    <a class="dl" href="/box/Download.php?id=2">下载</a>
  </li>
  <li>
    <img src="/box/img/voice-cn.jpg" alt="">
    <div class="info">
      <div class="name">中文战报语音 3.0</div>
      <div class="meta">老王 · 8,972 次下载 · 语音</div>
    </div>
    <a class="dl" href="/box/Download.php?id=3">下载</a>
  </li>
</ul>
<p class="note">下载的插件包（.wbp）双击即可安装。</p>
</body>
</html>
