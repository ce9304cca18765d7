<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>插件管家 1.6.0.0 测试版发布 - dizez 论坛</title>
<link rel="stylesheet" href="/a/site.css">
</head>
<body>
<header class="top">
  <span class="logo">dizez 论坛<small>发布区</small></span>
  <nav>
    <a href="/a/index1.asp">插件目录</a>
    <a href="/b/index1.asp">留言板</a>
    <a href="/forum.php?mod=viewthread&amp;tid=86&amp;extra=page%3D1" class="on">论坛</a>
  </nav>
</header>
<main>
  <h1>【发布】插件管家 1.6.0.0 测试版</h1>
  <div class="post">
    <span class="who">dizez</span><span class="when">楼主 · 2026-12-01 20:00</span>
    <p>新版本的插件管家在这里发布，程序不会自动更新，看到“有新版本发布”时请来本帖下载。</p>
    <p>本版更新：</p>
    <p>1. 插件目录和盒子插件可以直接下载安装；<br>
       2. 管理页可以卸载已安装的插件；<br>
       3. 新增内存监视和内存优化工具。</p>
    <p>下载：<a href="/a/index1.asp">插件目录</a>（安装包请到群文件获取）</p>
  </div>
  <div class="post">
    <span class="who">钢铁洪流</span><span class="when">2 楼 · 2026-12-01 20:13</span>
    <p>沙发！终于能一键卸载了。</p>
  </div>
  <div class="post">
    <span class="who">小炮手</span><span class="when">3 楼 · 2026-12-02 09:45</span>
    <p>游戏更新后插件列表空了，是不是要等站点更新游戏版本？</p>
    <div class="reply">dizez：是的，站点会在版本更新当天改好，管家启动时会自动获取。</div>
  </div>
</main>
<footer>dizez 论坛</footer>
</body>
</html>
