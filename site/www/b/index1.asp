<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>dizez 插件站 - 留言板</title>
<link rel="stylesheet" href="/a/site.css">
</head>
<body>
<header class="top">
  <span class="logo">dizez 插件站<small>留言板</small></span>
  <nav>
    <a href="/a/index1.asp">插件目录</a>
    <a href="/b/index1.asp" class="on">留言板</a>
    <a href="/forum.php?mod=viewthread&amp;tid=86&amp;extra=page%3D1">论坛</a>
  </nav>
</header>
<main>
  <form class="say" action="/b/index1.asp" method="get">
    <input type="text" name="nick" placeholder="昵称" size="10">
    <input type="text" name="msg" placeholder="说点什么……插件问题、建议都可以">
    <button type="submit">留言</button>
  </form>

  <div class="post">
    <span class="who">装甲老兵</span><span class="when">2026-12-14 21:06</span>
    <p>夜色车库很好看，就是下载慢了点，能不能放个小一点的版本？</p>
    <div class="reply">站长回复：贴图压缩版正在做，下周上架。</div>
  </div>
  <div class="post">
    <span class="who">T-34小王子</span><span class="when">2026-12-12 13:40</span>
    <p>瞄准镜装完没反应，后来发现游戏版本文件夹不对，重新设置游戏路径就好了。</p>
  </div>
  <div class="post">
    <span class="who">夜猫子</span><span class="when">2026-12-09 02:17</span>
    <p>中文战报语音太有意思了，跳弹那句笑死。</p>
    <div class="reply">站长回复：谢谢支持！</div>
  </div>
</main>
<footer>文明留言 · 请勿发布广告</footer>
</body>
</html>
