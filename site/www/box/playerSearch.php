<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>坦克盒子 - 战绩查询</title>
<link rel="stylesheet" href="/box/box.css">
</head>
<body>
<header>
  <b>坦克盒子 · 战绩查询</b>
  <nav>
    <a href="/box/pluginIndex.php">插件</a>
    <a href="/box/playerSearch.php" class="on">战绩查询</a>
  </nav>
</header>
<form class="search" action="/box/playerSearch.php" method="get">
  <select name="server">
    <option value="south">南区</option>
    <option value="north">北区</option>
    <option value="east">东区</option>
  </select>
  <input type="text" name="name" placeholder="输入玩家昵称">
  <button type="submit">查询</button>
</form>
<div class="record">
  <h2>示例玩家：钢铁洪流（南区）</h2>
  <table>
    <tr><th>场次</th><th>胜率</th><th>场均伤害</th><th>场均击毁</th><th>效率</th></tr>
    <tr><td>8,421</td><td>53.6%</td><td>1,487</td><td>0.94</td><td>1,312</td></tr>
  </table>
</div>
<p class="note">战绩每 30 分钟更新一次。</p>
</body>
</html>
