<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>DesignSheet</name>
    <message numerus="yes">
        <source>… and %n more points</source>
        <translation>
            <numerusform>… 另有 %n 个点</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>the laws</source>
        <translation>运动规律</translation>
    </message>
    <message>
        <source>laws</source>
        <translation>规律</translation>
    </message>
    <message>
        <source>the velocities and accelerations set at points</source>
        <translation>在点上设定的速度和加速度</translation>
    </message>
    <message>
        <source>boundary values</source>
        <translation>边界值</translation>
    </message>
    <message>
        <source>the interpolation type</source>
        <translation>插值类型</translation>
    </message>
    <message>
        <source>type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>the machine speed</source>
        <translation>主轴速度</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>the limits</source>
        <translation>极限</translation>
    </message>
    <message>
        <source>limits</source>
        <translation>极限</translation>
    </message>
    <message>
        <source>the slave period</source>
        <translation>从轴周期</translation>
    </message>
    <message>
        <source>slave period</source>
        <translation>从轴周期</translation>
    </message>
    <message>
        <source>the drive tables to export</source>
        <translation>要导出的驱动器表</translation>
    </message>
    <message>
        <source>drive tables</source>
        <translation>驱动器表</translation>
    </message>
</context>
<context>
    <name>orvane::AnalysisPanel</name>
    <message>
        <source>Motion</source>
        <translation>运动</translation>
    </message>
    <message>
        <source>value</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>master</source>
        <translation>主轴</translation>
    </message>
    <message>
        <source>click to put the cursor there</source>
        <translation>单击将光标移到该处</translation>
    </message>
    <message>
        <source>unbounded</source>
        <translation>无界</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>exceeded</source>
        <translation>超限</translation>
    </message>
    <message>
        <source>accel.</source>
        <translation>加速度</translation>
    </message>
    <message>
        <source>%1 ≤ %2</source>
        <translation>%1 ≤ %2</translation>
    </message>
    <message>
        <source>law %1..%2: %3</source>
        <translation>运动规律 %1..%2：%3</translation>
    </message>
    <message>
        <source>per second</source>
        <translation>每秒</translation>
    </message>
    <message>
        <source>figures of the Line used instead</source>
        <translation>以直线的数值代替</translation>
    </message>
    <message>
        <source>table error</source>
        <translation>凸轮表误差</translation>
    </message>
    <message>
        <source>seam position jump</source>
        <translation>接缝位置跳变</translation>
    </message>
    <message>
        <source>seam velocity jump</source>
        <translation>接缝速度跳变</translation>
    </message>
    <message>
        <source>seam accel. jump</source>
        <translation>接缝加速度跳变</translation>
    </message>
    <message>
        <source>knot velocity jump</source>
        <translation>节点速度跳变</translation>
    </message>
    <message>
        <source>knot accel. jump</source>
        <translation>节点加速度跳变</translation>
    </message>
    <message>
        <source> max</source>
        <translation> 最大</translation>
    </message>
    <message>
        <source> min</source>
        <translation> 最小</translation>
    </message>
    <message>
        <source>position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>%1 jumps at %2: %3 unbounded</source>
        <translation>%1跳变于%2：%3无界</translation>
    </message>
    <message>
        <source>the seam</source>
        <translation>接缝</translation>
    </message>
    <message>
        <source>knots</source>
        <translation>节点</translation>
    </message>
    <message>
        <source>velocity</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>acceleration</source>
        <translation>加速度</translation>
    </message>
    <message>
        <source>jerk</source>
        <translation>加加速度</translation>
    </message>
    <message>
        <source>and %1 more segments with laws</source>
        <translation>另有 %1 段带运动规律</translation>
    </message>
    <message>
        <source>dwell %1..%2 not flat</source>
        <translation>停歇 %1..%2 不平</translation>
    </message>
    <message>
        <source>overshoot %1..%2</source>
        <translation>过冲 %1..%2</translation>
    </message>
    <message>
        <source>and %1 more warnings</source>
        <translation>另有 %1 条警告</translation>
    </message>
    <message>
        <source>velocity ≤</source>
        <translation>速度 ≤</translation>
    </message>
    <message>
        <source>accel. ≤</source>
        <translation>加速度 ≤</translation>
    </message>
    <message>
        <source>jerk ≤</source>
        <translation>加加速度 ≤</translation>
    </message>
    <message>
        <source>law </source>
        <translation>运动规律 </translation>
    </message>
    <message>
        <source>velocity jumps</source>
        <translation>速度跳变</translation>
    </message>
    <message>
        <source>seam</source>
        <translation>接缝</translation>
    </message>
    <message>
        <source>figures of the Line</source>
        <translation>以直线的数值</translation>
    </message>
    <message>
        <source>Beyond the range</source>
        <translation>超出范围</translation>
    </message>
    <message>
        <source>overshoot</source>
        <translation>过冲</translation>
    </message>
    <message>
        <source>dwell</source>
        <translation>停歇</translation>
    </message>
    <message>
        <source>%1 (%2%)</source>
        <extracomment>a limit and how much of it the set speed uses</extracomment>
        <translation>%1 (%2%)</translation>
    </message>
    <message>
        <source>no limit bounds the speed</source>
        <translation>无极限限制速度</translation>
    </message>
    <message>
        <source>runs at no speed (%1 unbounded)</source>
        <translation>运行 速度只能为零（%1 无界）</translation>
    </message>
    <message>
        <source>runs up to %1 cycles/min (%2)</source>
        <translation>运行 至多 %1 周期/分（%2）</translation>
    </message>
    <message>
        <source>runs up to %1 master units/s (%2)</source>
        <translation>运行 至多 %1 主轴单位/秒（%2）</translation>
    </message>
    <message>
        <source>mean |velocity|</source>
        <translation>平均 |速度|</translation>
    </message>
    <message>
        <source>RMS accel.</source>
        <translation>加速度均方根</translation>
    </message>
    <message>
        <source>runs </source>
        <translation>运行 </translation>
    </message>
    <message>
        <source>no limit bounds</source>
        <translation>无极限</translation>
    </message>
    <message>
        <source>table error as written</source>
        <translation>写入后的凸轮表误差</translation>
    </message>
</context>
<context>
    <name>orvane::CAboutDlg</name>
    <message>
        <source>About Orvane</source>
        <translation>关于 Orvane</translation>
    </message>
    <message>
        <source>Orvane Version 1.0</source>
        <translation>Orvane 1.0 版</translation>
    </message>
    <message>
        <source>Electronic cam design tool</source>
        <translation>电子凸轮曲线设计工具</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>orvane::ControlTips</name>
    <message>
        <source>Line: straight chords between the points; the velocity jumps at each point</source>
        <translation>直线：点与点之间为直线段；速度在每个点跳变</translation>
    </message>
    <message>
        <source>Spline: Nature: a smooth cubic with no curvature at both ends</source>
        <translation>自然样条：两端曲率为零的光滑三次曲线</translation>
    </message>
    <message>
        <source>Spline: Clamped: a smooth cubic starting and ending at rest (zero velocity)</source>
        <translation>钳位样条：起止均静止（速度为零）的光滑三次曲线</translation>
    </message>
    <message>
        <source>Spline: Not A Knot: a smooth cubic whose first and last two pieces are one cubic</source>
        <translation>非节点样条：首尾各两段合为同一三次式的光滑三次曲线</translation>
    </message>
    <message>
        <source>Spline: Periodic: a smooth cubic whose end joins its start, for a cam that repeats</source>
        <translation>周期样条：终点与起点光滑衔接的三次曲线，用于循环运行的凸轮</translation>
    </message>
    <message>
        <source>Spline: Monotone: a cubic that never overshoots its points (continuous velocity only)</source>
        <translation>单调样条：从不越过其点的三次曲线（仅速度连续）</translation>
    </message>
    <message>
        <source>The drive&apos;s velocity limit against the peak per second: ok, exceeded or unbounded; click to put the cursor there</source>
        <translation>驱动器的速度极限与每秒峰值比较：正常、超限或无界；单击将光标移到该处</translation>
    </message>
    <message>
        <source>The drive&apos;s acceleration limit against the peak per second: ok, exceeded, or unbounded where the velocity jumps; click to put the cursor there</source>
        <translation>驱动器的加速度极限与每秒峰值比较：正常、超限，或在速度跳变处无界；单击将光标移到该处</translation>
    </message>
    <message>
        <source>The drive&apos;s jerk limit against the peak per second: ok, exceeded, or unbounded where the acceleration jumps; click to put the cursor there</source>
        <translation>驱动器的加加速度极限与每秒峰值比较：正常、超限，或在加速度跳变处无界；单击将光标移到该处</translation>
    </message>
    <message>
        <source>A segment with a motion law of its own, between the two masters; its peaks follow</source>
        <translation>两个主轴位置之间带有自身运动规律的区段；其峰值列在下方</translation>
    </message>
    <message>
        <source>Largest magnitude on the law&apos;s segment, per master unit (per second beside it); click to put the cursor there</source>
        <translation>该规律区段上的最大绝对值，按主轴单位计（旁边为每秒值）；单击将光标移到该处</translation>
    </message>
    <message>
        <source>Largest or smallest slave position, at the master shown; click to put the cursor there</source>
        <translation>从轴位置的最大或最小值，位于所示主轴位置；单击将光标移到该处</translation>
    </message>
    <message>
        <source>Chords change slope at the points: the acceleration there has no bound</source>
        <translation>直线段在各点处改变斜率：该处加速度无界</translation>
    </message>
    <message>
        <source>Largest step of the velocity at a point inside the range</source>
        <translation>范围内某点处速度的最大跳变</translation>
    </message>
    <message>
        <source>Largest or smallest slave velocity per master unit; click to put the cursor there</source>
        <translation>每主轴单位的从轴速度最大或最小值；单击将光标移到该处</translation>
    </message>
    <message>
        <source>Largest step of the acceleration at a point inside the range</source>
        <translation>范围内某点处加速度的最大跳变</translation>
    </message>
    <message>
        <source>Largest or smallest acceleration per master unit squared; click to put the cursor there</source>
        <translation>每主轴单位平方的加速度最大或最小值；单击将光标移到该处</translation>
    </message>
    <message>
        <source>Largest or smallest jerk per master unit cubed; click to put the cursor there</source>
        <translation>每主轴单位立方的加加速度最大或最小值；单击将光标移到该处</translation>
    </message>
    <message>
        <source>Step where the profile&apos;s end meets its start when the cam repeats; 0 is smooth</source>
        <translation>凸轮循环时曲线终点与起点相接处的跳变；0 表示光滑</translation>
    </message>
    <message>
        <source>Largest difference between the cam table (steps between samples) and the curve</source>
        <translation>凸轮表（采样点间阶跃）与曲线之间的最大偏差</translation>
    </message>
    <message>
        <source>The spline could not be fitted: the figures are those of Line</source>
        <translation>无法拟合样条：数值为直线插补的数值</translation>
    </message>
    <message>
        <source>Points past the master range: the profile runs backwards in master there</source>
        <translation>超出主轴范围的点：曲线在该处沿主轴反向</translation>
    </message>
    <message>
        <source>The curve leaves the range of its two points between them</source>
        <translation>曲线在两点之间越出这两点的范围</translation>
    </message>
    <message>
        <source>Both points have the same slave but the curve between them is not flat</source>
        <translation>两点的从轴位置相同，但其间曲线不平</translation>
    </message>
    <message>
        <source>Follows the interpolation type chosen below the list</source>
        <translation>沿用列表下方选择的插补类型</translation>
    </message>
    <message>
        <source>Constant velocity; the velocity jumps at both ends</source>
        <translation>匀速；速度在两端跳变</translation>
    </message>
    <message>
        <source>Fifth-degree polynomial meeting its neighbours&apos; velocity and acceleration</source>
        <translation>与相邻段速度和加速度衔接的五次多项式</translation>
    </message>
    <message>
        <source>Cycloid: starts and ends at rest, acceleration zero at both ends</source>
        <translation>摆线：起止静止，两端加速度为零</translation>
    </message>
    <message>
        <source>Simple harmonic: starts and ends at rest, acceleration jumps at the ends</source>
        <translation>简谐：起止静止，两端加速度跳变</translation>
    </message>
    <message>
        <source>Modified sine: low peak velocity and smooth acceleration, for general cams</source>
        <translation>修正正弦：峰值速度低、加速度光滑，适用于一般凸轮</translation>
    </message>
    <message>
        <source>Modified trapezoid: lowest peak acceleration of the smooth laws</source>
        <translation>修正梯形：光滑规律中峰值加速度最低</translation>
    </message>
    <message>
        <source>3-4-5 polynomial: at rest at both ends, acceleration zero there</source>
        <translation>3-4-5 多项式：两端静止，且加速度为零</translation>
    </message>
    <message>
        <source>4-5-6-7 polynomial: also the jerk zero at both ends</source>
        <translation>4-5-6-7 多项式：两端加加速度也为零</translation>
    </message>
    <message>
        <source>Master position of the point to add, in PPU (pulses per unit of the axis)</source>
        <translation>要添加的点的主轴位置，单位 PPU（轴每单位脉冲数）</translation>
    </message>
    <message>
        <source>Slave position of the point to add, in PPU (pulses per unit of the axis)</source>
        <translation>要添加的点的从轴位置，单位 PPU（轴每单位脉冲数）</translation>
    </message>
    <message>
        <source>Master length of one cam cycle, in PPU; applied by Set or Enter</source>
        <translation>一个凸轮周期的主轴长度，单位 PPU；按“设置”或回车生效</translation>
    </message>
    <message>
        <source>Apply the master range typed in the box: the profile ends at (range, 0)</source>
        <translation>应用框中输入的主轴范围：曲线终于（范围, 0）</translation>
    </message>
    <message>
        <source>Add the typed point; a point with the same master takes the new slave</source>
        <translation>添加输入的点；主轴位置相同的点取新的从轴位置</translation>
    </message>
    <message>
        <source>Remove the selected points (the first row, 0, 0, stays)</source>
        <translation>删除所选的点（第一行 0, 0 保留）</translation>
    </message>
    <message>
        <source>Remove every point but the first row (0, 0)</source>
        <translation>删除除第一行（0, 0）以外的所有点</translation>
    </message>
    <message>
        <source>Save the cam table and its points as a pair of files</source>
        <translation>将凸轮表及其点保存为一对文件</translation>
    </message>
    <message>
        <source>Load points from a file</source>
        <translation>从文件载入点</translation>
    </message>
    <message>
        <source>Master speed, unit labels and the drive&apos;s limits: values per second and pass/fail checks</source>
        <translation>主轴速度、单位标签和驱动器极限：每秒数值与合格检查</translation>
    </message>
    <message>
        <source>The cam points; double-click or F2 edits a cell, Ctrl+C and Ctrl+V copy and paste</source>
        <translation>凸轮点；双击或 F2 编辑单元格，Ctrl+C 和 Ctrl+V 复制与粘贴</translation>
    </message>
    <message>
        <source>How the curve runs between the points</source>
        <translation>曲线在点之间的走法</translation>
    </message>
    <message>
        <source>What the lower graph shows: velocity, acceleration or jerk</source>
        <translation>下方图表显示的内容：速度、加速度或加加速度</translation>
    </message>
    <message>
        <source>Figures of the motion; a row naming a master puts the cursor there</source>
        <translation>运动的数值；单击含主轴位置的行将光标移到该处</translation>
    </message>
    <message>
        <source>The highest master speed at which every limit holds, and the limit that decides it</source>
        <translation>所有极限均满足时的最高主轴速度，以及决定它的极限</translation>
    </message>
    <message>
        <source>No limit is reached at any master speed</source>
        <translation>任何主轴速度下都不会达到极限</translation>
    </message>
    <message>
        <source>Mean slave speed over the cycle, per master unit (per second beside it)</source>
        <translation>整个周期内从轴的平均速度，按每主轴单位（旁边为每秒）</translation>
    </message>
    <message>
        <source>Root mean square of the acceleration over the cycle, per master unit squared (per second beside it)</source>
        <translation>整个周期内加速度的均方根，按每主轴单位的平方（旁边为每秒）</translation>
    </message>
    <message>
        <source>Largest difference between the curve and the cam table Save writes (1000 entries, six decimals) as a drive runs it, straight between entries</source>
        <translation>曲线与保存所写凸轮表（1000 个条目，六位小数）按驱动器运行方式（条目间直线插补）之间的最大偏差</translation>
    </message>
    <message>
        <source>Seventh-degree polynomial meeting its neighbours&apos; velocity, acceleration and jerk</source>
        <translation>与相邻段速度、加速度和加加速度衔接的七次多项式</translation>
    </message>
</context>
<context>
    <name>orvane::CoreText</name>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Spline: Nature</source>
        <translation>自然样条</translation>
    </message>
    <message>
        <source>Spline: Clamped</source>
        <translation>钳位样条</translation>
    </message>
    <message>
        <source>Spline: Not A Knot</source>
        <translation>非节点样条</translation>
    </message>
    <message>
        <source>Spline: Periodic</source>
        <translation>周期样条</translation>
    </message>
    <message>
        <source>Spline: Monotone</source>
        <translation>单调样条</translation>
    </message>
    <message>
        <source>Poly5 (matched)</source>
        <translation>五次多项式（衔接）</translation>
    </message>
    <message>
        <source>Cycloid</source>
        <translation>摆线</translation>
    </message>
    <message>
        <source>Harmonic</source>
        <translation>简谐</translation>
    </message>
    <message>
        <source>Modified sine</source>
        <translation>修正正弦</translation>
    </message>
    <message>
        <source>Modified trapezoid</source>
        <translation>修正梯形</translation>
    </message>
    <message>
        <source>Poly 3-4-5</source>
        <translation>3-4-5 多项式</translation>
    </message>
    <message>
        <source>Poly 4-5-6-7</source>
        <translation>4-5-6-7 多项式</translation>
    </message>
    <message>
        <source>position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>velocity</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>acceleration</source>
        <translation>加速度</translation>
    </message>
    <message>
        <source>jerk</source>
        <translation>加加速度</translation>
    </message>
    <message>
        <source>Add Point</source>
        <translation>添加点</translation>
    </message>
    <message>
        <source>Drag Point</source>
        <translation>拖动点</translation>
    </message>
    <message>
        <source>Edit Point</source>
        <translation>编辑点</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Interpolation Type</source>
        <translation>插补类型</translation>
    </message>
    <message>
        <source>Law</source>
        <translation>运动规律</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>机器</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>载入</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Cannot oepn the file</source>
        <translation>无法打开文件</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>加速度</translation>
    </message>
    <message>
        <source>Drag Slope</source>
        <translation>拖动斜率</translation>
    </message>
    <message>
        <source>Poly7 (matched)</source>
        <translation>七次多项式（衔接）</translation>
    </message>
    <message>
        <source>Export Sa&amp;mples as CSV...</source>
        <translation>将采样导出为 CSV(&amp;M)...</translation>
    </message>
    <message>
        <source>CSV files(*.csv)</source>
        <translation>CSV 文件(*.csv)</translation>
    </message>
</context>
<context>
    <name>orvane::DriveExportCommands</name>
    <message>
        <source>Export for &amp;Drive...</source>
        <translation>导出到驱动器(&amp;D)...</translation>
    </message>
    <message>
        <source>Export Aga&amp;in</source>
        <translation>再次导出(&amp;I)</translation>
    </message>
    <message>
        <source>Drive tables(*.%1);;All files(*)</source>
        <translation>驱动表(*.%1);;所有文件(*)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a wildcard; nothing was saved.</source>
        <translation>“%1”含有通配符；未保存任何内容。</translation>
    </message>
    <message>
        <source>Choose a file name without * or ?.</source>
        <translation>请选择不含 * 或 ? 的文件名。</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 已存在。要替换它吗？</translation>
    </message>
    <message>
        <source>Cannot write %1; nothing was saved.</source>
        <translation>无法写入 %1；未保存任何内容。</translation>
    </message>
    <message>
        <source>Saved %1: %2</source>
        <translation>已保存 %1：%2</translation>
    </message>
    <message>
        <source> (not kept in the design: it is not saved, or the file lies outside its folder)</source>
        <translation>（未记入设计：设计尚未保存，或文件位于其文件夹之外）</translation>
    </message>
    <message>
        <source>%1: unknown drive target; nothing was saved.</source>
        <translation>%1：未知的驱动目标；未保存任何内容。</translation>
    </message>
    <message>
        <source>%1 cannot be written; nothing was saved.</source>
        <translation>无法写入 %1；未保存任何内容。</translation>
    </message>
    <message>
        <source>The drive tables cannot be written; nothing was saved.</source>
        <translation>无法写入驱动表；未保存任何内容。</translation>
    </message>
    <message>
        <source>Saved the drive tables %1</source>
        <translation>已保存驱动表 %1</translation>
    </message>
</context>
<context>
    <name>orvane::DriveExportDialog</name>
    <message>
        <source>shortest decimals</source>
        <translation>最短小数</translation>
    </message>
    <message>
        <source>fixed decimals</source>
        <translation>固定小数位</translation>
    </message>
    <message>
        <source>float32 (REAL)</source>
        <translation>float32 (REAL)</translation>
    </message>
    <message>
        <source>integer increments</source>
        <translation>整数增量</translation>
    </message>
    <message>
        <source>Export for Drive</source>
        <translation>导出到驱动器</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>条目数</translation>
    </message>
    <message>
        <source>tolerance</source>
        <translation>公差</translation>
    </message>
    <message>
        <source>optimised (not equidistant)</source>
        <translation>优化（非等距）</translation>
    </message>
    <message>
        <source>periodic: the last entry before the range</source>
        <translation>周期：最后一项在范围之前</translation>
    </message>
    <message>
        <source>inclusive: the last entry at the range</source>
        <translation>包含：最后一项在范围处</translation>
    </message>
    <message>
        <source>Target:</source>
        <translation>目标：</translation>
    </message>
    <message>
        <source>Size by:</source>
        <translation>确定方式：</translation>
    </message>
    <message>
        <source>Entries:</source>
        <translation>条目数：</translation>
    </message>
    <message>
        <source>Tolerance:</source>
        <translation>公差：</translation>
    </message>
    <message>
        <source>Convention:</source>
        <translation>约定：</translation>
    </message>
    <message>
        <source>Numbers:</source>
        <translation>数字：</translation>
    </message>
    <message>
        <source>Decimals:</source>
        <translation>小数位：</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>比例：</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>偏移：</translation>
    </message>
    <message>
        <source>cap: %1</source>
        <translation>上限：%1</translation>
    </message>
    <message>
        <source>A number does not read.</source>
        <translation>有数字无法读取。</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 个条目</translation>
    </message>
    <message>
        <source>%1 points (%2 equidistant entries)</source>
        <translation>%1 个点（%2 个等距条目）</translation>
    </message>
    <message>
        <source>error as the drive runs it: %1 at master %2</source>
        <translation>驱动器运行时的误差：%1，于主轴 %2</translation>
    </message>
</context>
<context>
    <name>orvane::ExportCommands</name>
    <message>
        <source>Export Graphs as &amp;PNG...</source>
        <translation>将图表导出为 &amp;PNG...</translation>
    </message>
    <message>
        <source>Export Graphs as S&amp;VG...</source>
        <translation>将图表导出为 S&amp;VG...</translation>
    </message>
    <message>
        <source>&amp;Copy Graphs as Picture</source>
        <translation>将图表复制为图片(&amp;C)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a wildcard; nothing was saved.</source>
        <translation>“%1”含有通配符；未保存任何内容。</translation>
    </message>
    <message>
        <source>Choose a file name without * or ?.</source>
        <translation>请选择不含 * 或 ? 的文件名。</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 已存在。要替换它吗？</translation>
    </message>
    <message>
        <source>the picture could not be made</source>
        <translation>无法生成图片</translation>
    </message>
    <message>
        <source>Cannot write %1; nothing was saved.</source>
        <translation>无法写入 %1；未保存任何内容。</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <source>Copied the graphs as a picture</source>
        <translation>已将图表复制为图片</translation>
    </message>
    <message>
        <source>Export Design Shee&amp;t as PNG...</source>
        <translation>将设计图纸导出为 PNG(&amp;T)...</translation>
    </message>
    <message>
        <source>Export Design Sheet as SV&amp;G...</source>
        <translation>将设计图纸导出为 SVG(&amp;G)...</translation>
    </message>
    <message>
        <source>P&amp;rint / Export PDF...</source>
        <translation>打印 / 导出 PDF(&amp;R)...</translation>
    </message>
    <message>
        <source>Untitled design</source>
        <translation>未命名设计</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>主轴</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>从轴</translation>
    </message>
    <message>
        <source>cycles/min</source>
        <translation>周期/分</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/秒</translation>
    </message>
    <message>
        <source>units</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Master speed: %1 %2 (%3 %4/s)</source>
        <translation>主轴速度：%1 %2（%3 %4/秒）</translation>
    </message>
    <message>
        <source>master units</source>
        <translation>主轴单位</translation>
    </message>
    <message>
        <source>%1 ≤ %2 %3</source>
        <translation>%1 ≤ %2 %3</translation>
    </message>
    <message>
        <source>%1: unbounded (%2 jumps at %3)</source>
        <translation>%1：无界（%2 跳变于 %3）</translation>
    </message>
    <message>
        <source>%1: %2 (peak %3 at %4)</source>
        <translation>%1：%2（峰值 %3，于 %4）</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>exceeded</source>
        <translation>超限</translation>
    </message>
    <message>
        <source>position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>velocity</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>acceleration</source>
        <translation>加速度</translation>
    </message>
    <message>
        <source>jerk</source>
        <translation>加加速度</translation>
    </message>
    <message>
        <source>PNG pictures(*.png)</source>
        <translation>PNG 图片(*.png)</translation>
    </message>
    <message>
        <source>SVG pictures(*.svg)</source>
        <translation>SVG 图片(*.svg)</translation>
    </message>
    <message>
        <source>PDF documents(*.pdf)</source>
        <translation>PDF 文档(*.pdf)</translation>
    </message>
</context>
<context>
    <name>orvane::FileCommands</name>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 已存在。要替换它吗？</translation>
    </message>
    <message>
        <source>%1 and %2 already exist. Do you want to replace them?</source>
        <translation>%1 和 %2 已存在。要替换它们吗？</translation>
    </message>
    <message>
        <source>Save writes %1 and %2.</source>
        <translation>保存将写入 %1 和 %2。</translation>
    </message>
    <message>
        <source>Save %1 as %2?</source>
        <translation>将 %1 保存为 %2？</translation>
    </message>
    <message>
        <source>The name does not end in .%1, the suffix of that format.</source>
        <translation>文件名不以该格式的扩展名 .%1 结尾。</translation>
    </message>
    <message>
        <source>%1 has changed on disk since it was opened or saved here.</source>
        <translation>%1 在此处打开或保存之后已在磁盘上被更改。</translation>
    </message>
    <message>
        <source>Overwrite it with this design, or save the design under another name?</source>
        <translation>用当前设计覆盖它，还是以其他名称保存设计？</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a wildcard; nothing was saved.</source>
        <translation>“%1”含有通配符；未保存任何内容。</translation>
    </message>
    <message>
        <source>Choose a file name without * or ?.</source>
        <translation>请选择不含 * 或 ? 的文件名。</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <source>Saved %1 and %2</source>
        <translation>已保存 %1 和 %2</translation>
    </message>
    <message>
        <source>The design</source>
        <translation>当前设计</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved.</source>
        <translation>%1 有未保存的更改。</translation>
    </message>
    <message>
        <source>Save them before they are lost?</source>
        <translation>是否在丢失前保存？</translation>
    </message>
    <message>
        <source>%1; they do not keep %2 (Save As a profile keeps them).</source>
        <translation>%1；它们不保留%2（另存为曲线文件可保留）。</translation>
    </message>
    <message>
        <source>and</source>
        <translation>和</translation>
    </message>
    <message>
        <source>%1 keeps no %2: the design is not saved.</source>
        <translation>%1 不保留%2：设计未保存。</translation>
    </message>
    <message>
        <source>or</source>
        <translation>或</translation>
    </message>
    <message>
        <source>Range taken as %1 (the last master).</source>
        <translation>范围取为 %1（最后一个主轴位置）。</translation>
    </message>
    <message>
        <source>The last record is not at slave 0, so it does not close the profile: its master %1 was taken as the master range.</source>
        <translation>最后一条记录的从轴位置不为 0，因此不能闭合曲线：其主轴位置 %1 已取为主轴范围。</translation>
    </message>
    <message>
        <source>Range taken as %1, one step short.</source>
        <translation>范围取为 %1，少一步。</translation>
    </message>
    <message>
        <source>The records are evenly spaced and the closing one, %1, ends one step short of a round range.</source>
        <translation>记录等距分布，而闭合的那一条 %1 比整数范围少一步结束。</translation>
    </message>
    <message>
        <source>Use %1</source>
        <translation>使用 %1</translation>
    </message>
    <message>
        <source>The master range is %1.</source>
        <translation>主轴范围为 %1。</translation>
    </message>
</context>
<context>
    <name>orvane::GraphsView</name>
    <message>
        <source>unbounded</source>
        <translation>无界</translation>
    </message>
    <message>
        <source>Beyond the range</source>
        <translation>超出范围</translation>
    </message>
    <message>
        <source>%1: the profile runs backwards</source>
        <translation>%1：曲线反向</translation>
    </message>
    <message>
        <source>1 point below master 0</source>
        <translation>1 个点低于主轴 0</translation>
    </message>
    <message>
        <source>%1 points below master 0</source>
        <translation>%1 个点低于主轴 0</translation>
    </message>
    <message>
        <source>1 point beyond the master range</source>
        <translation>1 个点超出主轴范围</translation>
    </message>
    <message>
        <source>%1 points beyond the master range</source>
        <translation>%1 个点超出主轴范围</translation>
    </message>
    <message>
        <source>%1 unbounded</source>
        <translation>%1 无界</translation>
    </message>
    <message>
        <source>%1 limit exceeded</source>
        <translation>%1 超限</translation>
    </message>
    <message>
        <source>&amp;Round axis ticks</source>
        <translation>坐标轴取整刻度(&amp;R)</translation>
    </message>
</context>
<context>
    <name>orvane::HelpWindow</name>
    <message>
        <source>Orvane Manual</source>
        <translation>Orvane 手册</translation>
    </message>
</context>
<context>
    <name>orvane::MachineDialog</name>
    <message>
        <source>Velocity limit</source>
        <translation>速度极限</translation>
    </message>
    <message>
        <source>Acceleration limit</source>
        <translation>加速度极限</translation>
    </message>
    <message>
        <source>Jerk limit</source>
        <translation>加加速度极限</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>机器</translation>
    </message>
    <message>
        <source>cycles/min</source>
        <translation>周期/分</translation>
    </message>
    <message>
        <source>master units/s</source>
        <translation>主轴单位/秒</translation>
    </message>
    <message>
        <source>Master speed:</source>
        <translation>主轴速度：</translation>
    </message>
    <message>
        <source>Speed unit:</source>
        <translation>速度单位：</translation>
    </message>
    <message>
        <source>Master unit:</source>
        <translation>主轴单位：</translation>
    </message>
    <message>
        <source>Slave unit:</source>
        <translation>从轴单位：</translation>
    </message>
    <message>
        <source>%1:</source>
        <translation>%1：</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a positive number.</source>
        <translation>%1：“%2”不是正数。</translation>
    </message>
    <message>
        <source>Master speed</source>
        <translation>主轴速度</translation>
    </message>
    <message>
        <source>Limits need a master speed.</source>
        <translation>设置极限需要主轴速度。</translation>
    </message>
    <message>
        <source>none: a step is unbounded</source>
        <translation>无：跳变无界</translation>
    </message>
    <message>
        <source>Cycle time (s):</source>
        <translation>周期时间（秒）：</translation>
    </message>
    <message>
        <source>Jump tolerance (of the largest value):</source>
        <translation>跳变公差（相对最大值）：</translation>
    </message>
    <message>
        <source>slave units</source>
        <translation>从轴单位</translation>
    </message>
    <message>
        <source>Cycle time</source>
        <translation>周期时间</translation>
    </message>
    <message>
        <source>Jump tolerance</source>
        <translation>跳变公差</translation>
    </message>
    <message>
        <source>The cycle time and the jump tolerance need a master speed.</source>
        <translation>周期时间和跳变公差需要主轴速度。</translation>
    </message>
    <message>
        <source>none: closes at slave 0</source>
        <translation>无：在从轴 0 处闭合</translation>
    </message>
    <message>
        <source>Slave period:</source>
        <translation>从轴周期：</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a number.</source>
        <translation>%1：“%2”不是数字。</translation>
    </message>
    <message>
        <source>Slave period</source>
        <translation>从轴周期</translation>
    </message>
</context>
<context>
    <name>orvane::MainWindow</name>
    <message>
        <source>&amp;About Orvane...</source>
        <translation>关于 Orvane(&amp;A)...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>打开(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>另存为(&amp;A)...</translation>
    </message>
    <message>
        <source>Recent &amp;Files</source>
        <translation>最近的文件(&amp;F)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Machine...</source>
        <translation>机器(&amp;M)...</translation>
    </message>
    <message>
        <source>&amp;Lower graph</source>
        <translation>下方图表(&amp;L)</translation>
    </message>
    <message>
        <source>Reset &amp;zoom</source>
        <translation>重置缩放(&amp;Z)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>手册(&amp;M)</translation>
    </message>
    <message>
        <source>Lan&amp;guage</source>
        <translation>语言(&amp;G)</translation>
    </message>
    <message>
        <source>The language changes at the next start.</source>
        <translation>语言将在下次启动时更改。</translation>
    </message>
    <message>
        <source>&amp;System language</source>
        <translation>系统语言(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Copy	Ctrl+C</source>
        <translation>复制(&amp;C)	Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;Paste	Ctrl+V</source>
        <translation>粘贴(&amp;P)	Ctrl+V</translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation>删除(&amp;D)	Del</translation>
    </message>
    <message>
        <source>Untitled* - %1</source>
        <translation>未命名* - %1</translation>
    </message>
    <message>
        <source>Orvane did not end cleanly last time; a copy of the design was kept.</source>
        <translation>Orvane 上次未正常结束；已保留设计的副本。</translation>
    </message>
    <message>
        <source>Restore it? No removes the copy.</source>
        <translation>要恢复吗？选“否”将删除副本。</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Restored the design kept when Orvane last ended.</source>
        <translation>已恢复 Orvane 上次结束时保留的设计。</translation>
    </message>
</context>
<context>
    <name>orvane::NumberText</name>
    <message>
        <source>is empty</source>
        <translation>为空</translation>
    </message>
    <message>
        <source>is not a number</source>
        <translation>不是数字</translation>
    </message>
    <message>
        <source>is not a finite number</source>
        <translation>不是有限数</translation>
    </message>
    <message>
        <source>is too large for a number</source>
        <translation>数值过大</translation>
    </message>
</context>
<context>
    <name>orvane::PhysicalScale</name>
    <message>
        <source>slave units</source>
        <translation>从轴单位</translation>
    </message>
</context>
<context>
    <name>orvane::PointEditor</name>
    <message>
        <source>%1: %2; nothing was changed.</source>
        <translation>%1：%2；未做任何更改。</translation>
    </message>
    <message>
        <source>%1: the box %2.</source>
        <translation>%1：输入框%2。</translation>
    </message>
    <message>
        <source>Type one number such as 1.5, -2e3 or .5, with &quot;.&quot; as the decimal point.</source>
        <translation>请输入一个数，如 1.5、-2e3 或 .5，以“.”作小数点。</translation>
    </message>
    <message>
        <source>Master Position</source>
        <translation>主轴位置</translation>
    </message>
    <message>
        <source>Slave Position</source>
        <translation>从轴位置</translation>
    </message>
    <message>
        <source>Master range</source>
        <translation>主轴范围</translation>
    </message>
    <message>
        <source>press Set or Enter to apply</source>
        <translation>按“设置”或回车生效</translation>
    </message>
    <message>
        <source>The point at master %1 took the slave %2.</source>
        <translation>主轴 %1 处的点取从轴位置 %2。</translation>
    </message>
    <message>
        <source>Copied %1 rows.</source>
        <translation>已复制 %1 行。</translation>
    </message>
    <message>
        <source>Line %1 of the pasted text is not &quot;master, slave&quot;: &quot;%2&quot;. Nothing was pasted.</source>
        <translation>粘贴文本的第 %1 行不是“主轴, 从轴”：“%2”。未粘贴任何内容。</translation>
    </message>
    <message>
        <source>Paste two numbers a line, separated by a tab, &quot;;&quot; or &quot;,&quot;.</source>
        <translation>每行粘贴两个数，以制表符、“;”或“,”分隔。</translation>
    </message>
    <message>
        <source>Pasted %1 points.</source>
        <translation>已粘贴 %1 个点。</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; %3.</source>
        <translation>%1：“%2”%3。</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>加速度</translation>
    </message>
</context>
<context>
    <name>orvane::PointListModel</name>
    <message>
        <source>Master Position</source>
        <translation>主轴位置</translation>
    </message>
    <message>
        <source>Slave Position</source>
        <translation>从轴位置</translation>
    </message>
    <message>
        <source>Law</source>
        <translation>运动规律</translation>
    </message>
    <message>
        <source>Velocity (%1/%2)</source>
        <translation>速度 (%1/%2)</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Acceleration (%1/%2²)</source>
        <translation>加速度 (%1/%2²)</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>加速度</translation>
    </message>
</context>
<context>
    <name>orvane::PointerView</name>
    <message>
        <source>master %1   position %2</source>
        <translation>主轴 %1   位置 %2</translation>
    </message>
    <message>
        <source>
velocity %1   acceleration %2   jerk %3</source>
        <translation>
速度 %1   加速度 %2   加加速度 %3</translation>
    </message>
    <message>
        <source>   point %1 %2</source>
        <translation>   点 %1 %2</translation>
    </message>
    <message>
        <source>   end point %1</source>
        <translation>   终点 %1</translation>
    </message>
    <message>
        <source>%1: %2; nothing was changed.</source>
        <translation>%1：%2；未做任何更改。</translation>
    </message>
</context>
<context>
    <name>orvane::TemplatePage</name>
    <message>
        <source>Velocity</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>加速度</translation>
    </message>
    <message>
        <source>Jerk</source>
        <translation>加加速度</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Clear All</source>
        <translation>全部清除(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Add Point</source>
        <translation>添加点(&amp;A)</translation>
    </message>
    <message>
        <source>Se&amp;t</source>
        <translation>设置(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>从轴</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>主轴</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>载入(&amp;L)</translation>
    </message>
    <message>
        <source>Spline could not be fitted through these points; showing Line.</source>
        <translation>无法通过这些点拟合样条；改为显示直线。</translation>
    </message>
    <message>
        <source>&amp;Machine...</source>
        <translation>机器(&amp;M)...</translation>
    </message>
    <message>
        <source>Master &amp;range: </source>
        <translation>主轴范围(&amp;R)： </translation>
    </message>
    <message>
        <source>Master &amp;Position(PPU): </source>
        <translation>主轴位置(PPU)(&amp;P)： </translation>
    </message>
    <message>
        <source>Slave P&amp;osition(PPU): </source>
        <translation>从轴位置(PPU)(&amp;O)： </translation>
    </message>
    <message>
        <source>&amp;Interpolation Type: </source>
        <translation>插值类型(&amp;I)： </translation>
    </message>
</context>
<context>
    <name>orvane::UserPrompts</name>
    <message>
        <source>%1: not enough memory to compute the cam table</source>
        <translation>%1：内存不足，无法计算凸轮表</translation>
    </message>
    <message>
        <source>The profile is as it was.</source>
        <translation>曲线保持原样。</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>图片尺寸</translation>
    </message>
    <message>
        <source> px</source>
        <translation> 像素</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>宽度(&amp;W)：</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>高度(&amp;H)：</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>覆盖(&amp;O)</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>另存为(&amp;A)...</translation>
    </message>
</context>
</TS>
