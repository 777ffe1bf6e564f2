<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>DesignSheet</name>
    <message numerus="yes">
        <source>… and %n more points</source>
        <translation>
            <numerusform>… 另有 %n 個點</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>the laws</source>
        <translation>運動規律</translation>
    </message>
    <message>
        <source>laws</source>
        <translation>規律</translation>
    </message>
    <message>
        <source>the velocities and accelerations set at points</source>
        <translation>在點上設定的速度和加速度</translation>
    </message>
    <message>
        <source>boundary values</source>
        <translation>邊界值</translation>
    </message>
    <message>
        <source>the interpolation type</source>
        <translation>插值類型</translation>
    </message>
    <message>
        <source>type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>the machine speed</source>
        <translation>主軸速度</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>the limits</source>
        <translation>極限</translation>
    </message>
    <message>
        <source>limits</source>
        <translation>極限</translation>
    </message>
    <message>
        <source>the slave period</source>
        <translation>從軸週期</translation>
    </message>
    <message>
        <source>slave period</source>
        <translation>從軸週期</translation>
    </message>
    <message>
        <source>the drive tables to export</source>
        <translation>要匯出的驅動器表</translation>
    </message>
    <message>
        <source>drive tables</source>
        <translation>驅動器表</translation>
    </message>
</context>
<context>
    <name>orvane::AnalysisPanel</name>
    <message>
        <source>Motion</source>
        <translation>運動</translation>
    </message>
    <message>
        <source>value</source>
        <translation>數值</translation>
    </message>
    <message>
        <source>master</source>
        <translation>主軸</translation>
    </message>
    <message>
        <source>click to put the cursor there</source>
        <translation>按一下將游標移到該處</translation>
    </message>
    <message>
        <source>unbounded</source>
        <translation>無界</translation>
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
        <translation>運動規律 %1..%2：%3</translation>
    </message>
    <message>
        <source>per second</source>
        <translation>每秒</translation>
    </message>
    <message>
        <source>figures of the Line used instead</source>
        <translation>以直線的數值代替</translation>
    </message>
    <message>
        <source>table error</source>
        <translation>凸輪表誤差</translation>
    </message>
    <message>
        <source>seam position jump</source>
        <translation>接縫位置跳變</translation>
    </message>
    <message>
        <source>seam velocity jump</source>
        <translation>接縫速度跳變</translation>
    </message>
    <message>
        <source>seam accel. jump</source>
        <translation>接縫加速度跳變</translation>
    </message>
    <message>
        <source>knot velocity jump</source>
        <translation>節點速度跳變</translation>
    </message>
    <message>
        <source>knot accel. jump</source>
        <translation>節點加速度跳變</translation>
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
        <translation>%1跳變於%2：%3無界</translation>
    </message>
    <message>
        <source>the seam</source>
        <translation>接縫</translation>
    </message>
    <message>
        <source>knots</source>
        <translation>節點</translation>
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
        <translation>另有 %1 段帶運動規律</translation>
    </message>
    <message>
        <source>dwell %1..%2 not flat</source>
        <translation>停歇 %1..%2 不平</translation>
    </message>
    <message>
        <source>overshoot %1..%2</source>
        <translation>過衝 %1..%2</translation>
    </message>
    <message>
        <source>and %1 more warnings</source>
        <translation>另有 %1 條警告</translation>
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
        <translation>運動規律 </translation>
    </message>
    <message>
        <source>velocity jumps</source>
        <translation>速度跳變</translation>
    </message>
    <message>
        <source>seam</source>
        <translation>接縫</translation>
    </message>
    <message>
        <source>figures of the Line</source>
        <translation>以直線的數值</translation>
    </message>
    <message>
        <source>Beyond the range</source>
        <translation>超出範圍</translation>
    </message>
    <message>
        <source>overshoot</source>
        <translation>過衝</translation>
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
        <translation>無極限限制速度</translation>
    </message>
    <message>
        <source>runs at no speed (%1 unbounded)</source>
        <translation>運行 速度只能為零（%1 無界）</translation>
    </message>
    <message>
        <source>runs up to %1 cycles/min (%2)</source>
        <translation>運行 至多 %1 週期/分（%2）</translation>
    </message>
    <message>
        <source>runs up to %1 master units/s (%2)</source>
        <translation>運行 至多 %1 主軸單位/秒（%2）</translation>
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
        <translation>運行 </translation>
    </message>
    <message>
        <source>no limit bounds</source>
        <translation>無極限</translation>
    </message>
    <message>
        <source>table error as written</source>
        <translation>寫入後的凸輪表誤差</translation>
    </message>
</context>
<context>
    <name>orvane::CAboutDlg</name>
    <message>
        <source>About Orvane</source>
        <translation>關於 Orvane</translation>
    </message>
    <message>
        <source>Orvane Version 1.0</source>
        <translation>Orvane 1.0 版</translation>
    </message>
    <message>
        <source>Electronic cam design tool</source>
        <translation>電子凸輪曲線設計工具</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>orvane::ControlTips</name>
    <message>
        <source>Line: straight chords between the points; the velocity jumps at each point</source>
        <translation>直線：點與點之間為直線段；速度在每個點跳變</translation>
    </message>
    <message>
        <source>Spline: Nature: a smooth cubic with no curvature at both ends</source>
        <translation>自然樣條：兩端曲率為零的光滑三次曲線</translation>
    </message>
    <message>
        <source>Spline: Clamped: a smooth cubic starting and ending at rest (zero velocity)</source>
        <translation>鉗位樣條：起止均靜止（速度為零）的光滑三次曲線</translation>
    </message>
    <message>
        <source>Spline: Not A Knot: a smooth cubic whose first and last two pieces are one cubic</source>
        <translation>非節點樣條：首尾各兩段合為同一三次式的光滑三次曲線</translation>
    </message>
    <message>
        <source>Spline: Periodic: a smooth cubic whose end joins its start, for a cam that repeats</source>
        <translation>週期樣條：終點與起點光滑銜接的三次曲線，用於循環運行的凸輪</translation>
    </message>
    <message>
        <source>Spline: Monotone: a cubic that never overshoots its points (continuous velocity only)</source>
        <translation>單調樣條：從不越過其點的三次曲線（僅速度連續）</translation>
    </message>
    <message>
        <source>The drive&apos;s velocity limit against the peak per second: ok, exceeded or unbounded; click to put the cursor there</source>
        <translation>驅動器的速度極限與每秒峰值比較：正常、超限或無界；按一下將游標移到該處</translation>
    </message>
    <message>
        <source>The drive&apos;s acceleration limit against the peak per second: ok, exceeded, or unbounded where the velocity jumps; click to put the cursor there</source>
        <translation>驅動器的加速度極限與每秒峰值比較：正常、超限，或在速度跳變處無界；按一下將游標移到該處</translation>
    </message>
    <message>
        <source>The drive&apos;s jerk limit against the peak per second: ok, exceeded, or unbounded where the acceleration jumps; click to put the cursor there</source>
        <translation>驅動器的加加速度極限與每秒峰值比較：正常、超限，或在加速度跳變處無界；按一下將游標移到該處</translation>
    </message>
    <message>
        <source>A segment with a motion law of its own, between the two masters; its peaks follow</source>
        <translation>兩個主軸位置之間帶有自身運動規律的區段；其峰值列在下方</translation>
    </message>
    <message>
        <source>Largest magnitude on the law&apos;s segment, per master unit (per second beside it); click to put the cursor there</source>
        <translation>該規律區段上的最大絕對值，按主軸單位計（旁邊為每秒值）；按一下將游標移到該處</translation>
    </message>
    <message>
        <source>Largest or smallest slave position, at the master shown; click to put the cursor there</source>
        <translation>從軸位置的最大或最小值，位於所示主軸位置；按一下將游標移到該處</translation>
    </message>
    <message>
        <source>Chords change slope at the points: the acceleration there has no bound</source>
        <translation>直線段在各點處改變斜率：該處加速度無界</translation>
    </message>
    <message>
        <source>Largest step of the velocity at a point inside the range</source>
        <translation>範圍內某點處速度的最大跳變</translation>
    </message>
    <message>
        <source>Largest or smallest slave velocity per master unit; click to put the cursor there</source>
        <translation>每主軸單位的從軸速度最大或最小值；按一下將游標移到該處</translation>
    </message>
    <message>
        <source>Largest step of the acceleration at a point inside the range</source>
        <translation>範圍內某點處加速度的最大跳變</translation>
    </message>
    <message>
        <source>Largest or smallest acceleration per master unit squared; click to put the cursor there</source>
        <translation>每主軸單位平方的加速度最大或最小值；按一下將游標移到該處</translation>
    </message>
    <message>
        <source>Largest or smallest jerk per master unit cubed; click to put the cursor there</source>
        <translation>每主軸單位立方的加加速度最大或最小值；按一下將游標移到該處</translation>
    </message>
    <message>
        <source>Step where the profile&apos;s end meets its start when the cam repeats; 0 is smooth</source>
        <translation>凸輪循環時曲線終點與起點相接處的跳變；0 表示光滑</translation>
    </message>
    <message>
        <source>Largest difference between the cam table (steps between samples) and the curve</source>
        <translation>凸輪表（取樣點間階躍）與曲線之間的最大偏差</translation>
    </message>
    <message>
        <source>The spline could not be fitted: the figures are those of Line</source>
        <translation>無法擬合樣條：數值為直線插值的數值</translation>
    </message>
    <message>
        <source>Points past the master range: the profile runs backwards in master there</source>
        <translation>超出主軸範圍的點：曲線在該處沿主軸反向</translation>
    </message>
    <message>
        <source>The curve leaves the range of its two points between them</source>
        <translation>曲線在兩點之間越出這兩點的範圍</translation>
    </message>
    <message>
        <source>Both points have the same slave but the curve between them is not flat</source>
        <translation>兩點的從軸位置相同，但其間曲線不平</translation>
    </message>
    <message>
        <source>Follows the interpolation type chosen below the list</source>
        <translation>沿用列表下方選擇的插值類型</translation>
    </message>
    <message>
        <source>Constant velocity; the velocity jumps at both ends</source>
        <translation>匀速；速度在兩端跳變</translation>
    </message>
    <message>
        <source>Fifth-degree polynomial meeting its neighbours&apos; velocity and acceleration</source>
        <translation>與相鄰段速度和加速度銜接的五次多項式</translation>
    </message>
    <message>
        <source>Cycloid: starts and ends at rest, acceleration zero at both ends</source>
        <translation>擺線：起止靜止，兩端加速度為零</translation>
    </message>
    <message>
        <source>Simple harmonic: starts and ends at rest, acceleration jumps at the ends</source>
        <translation>簡諧：起止靜止，兩端加速度跳變</translation>
    </message>
    <message>
        <source>Modified sine: low peak velocity and smooth acceleration, for general cams</source>
        <translation>修正正弦：峰值速度低、加速度光滑，適用於一般凸輪</translation>
    </message>
    <message>
        <source>Modified trapezoid: lowest peak acceleration of the smooth laws</source>
        <translation>修正梯形：光滑規律中峰值加速度最低</translation>
    </message>
    <message>
        <source>3-4-5 polynomial: at rest at both ends, acceleration zero there</source>
        <translation>3-4-5 多項式：兩端靜止，且加速度為零</translation>
    </message>
    <message>
        <source>4-5-6-7 polynomial: also the jerk zero at both ends</source>
        <translation>4-5-6-7 多項式：兩端加加速度也為零</translation>
    </message>
    <message>
        <source>Master position of the point to add, in PPU (pulses per unit of the axis)</source>
        <translation>要新增的點的主軸位置，單位 PPU（軸每單位脈衝數）</translation>
    </message>
    <message>
        <source>Slave position of the point to add, in PPU (pulses per unit of the axis)</source>
        <translation>要新增的點的從軸位置，單位 PPU（軸每單位脈衝數）</translation>
    </message>
    <message>
        <source>Master length of one cam cycle, in PPU; applied by Set or Enter</source>
        <translation>一個凸輪週期的主軸長度，單位 PPU；按「設置」或回車生效</translation>
    </message>
    <message>
        <source>Apply the master range typed in the box: the profile ends at (range, 0)</source>
        <translation>應用框中輸入的主軸範圍：曲線終於（範圍, 0）</translation>
    </message>
    <message>
        <source>Add the typed point; a point with the same master takes the new slave</source>
        <translation>新增輸入的點；主軸位置相同的點取新的從軸位置</translation>
    </message>
    <message>
        <source>Remove the selected points (the first row, 0, 0, stays)</source>
        <translation>刪除所選的點（第一行 0, 0 保留）</translation>
    </message>
    <message>
        <source>Remove every point but the first row (0, 0)</source>
        <translation>刪除除第一行（0, 0）以外的所有點</translation>
    </message>
    <message>
        <source>Save the cam table and its points as a pair of files</source>
        <translation>將凸輪表及其點儲存為一對檔案</translation>
    </message>
    <message>
        <source>Load points from a file</source>
        <translation>從檔案載入點</translation>
    </message>
    <message>
        <source>Master speed, unit labels and the drive&apos;s limits: values per second and pass/fail checks</source>
        <translation>主軸速度、單位標籤和驅動器極限：每秒數值與合格檢查</translation>
    </message>
    <message>
        <source>The cam points; double-click or F2 edits a cell, Ctrl+C and Ctrl+V copy and paste</source>
        <translation>凸輪點；雙擊或 F2 編輯單元格，Ctrl+C 和 Ctrl+V 複製與貼上</translation>
    </message>
    <message>
        <source>How the curve runs between the points</source>
        <translation>曲線在點之間的走法</translation>
    </message>
    <message>
        <source>What the lower graph shows: velocity, acceleration or jerk</source>
        <translation>下方圖表顯示的內容：速度、加速度或加加速度</translation>
    </message>
    <message>
        <source>Figures of the motion; a row naming a master puts the cursor there</source>
        <translation>運動的數值；按一下含主軸位置的行將游標移到該處</translation>
    </message>
    <message>
        <source>The highest master speed at which every limit holds, and the limit that decides it</source>
        <translation>所有極限均滿足時的最高主軸速度，以及決定它的極限</translation>
    </message>
    <message>
        <source>No limit is reached at any master speed</source>
        <translation>任何主軸速度下都不會達到極限</translation>
    </message>
    <message>
        <source>Mean slave speed over the cycle, per master unit (per second beside it)</source>
        <translation>整個週期內從軸的平均速度，按每主軸單位（旁邊為每秒）</translation>
    </message>
    <message>
        <source>Root mean square of the acceleration over the cycle, per master unit squared (per second beside it)</source>
        <translation>整個週期內加速度的均方根，按每主軸單位的平方（旁邊為每秒）</translation>
    </message>
    <message>
        <source>Largest difference between the curve and the cam table Save writes (1000 entries, six decimals) as a drive runs it, straight between entries</source>
        <translation>曲線與儲存所寫凸輪表（1000 個條目，六位小數）按驅動器運行方式（條目間直線插補）之間的最大偏差</translation>
    </message>
    <message>
        <source>Seventh-degree polynomial meeting its neighbours&apos; velocity, acceleration and jerk</source>
        <translation>與相鄰段速度、加速度和加加速度銜接的七次多項式</translation>
    </message>
</context>
<context>
    <name>orvane::CoreText</name>
    <message>
        <source>Line</source>
        <translation>直線</translation>
    </message>
    <message>
        <source>Spline: Nature</source>
        <translation>自然樣條</translation>
    </message>
    <message>
        <source>Spline: Clamped</source>
        <translation>鉗位樣條</translation>
    </message>
    <message>
        <source>Spline: Not A Knot</source>
        <translation>非節點樣條</translation>
    </message>
    <message>
        <source>Spline: Periodic</source>
        <translation>週期樣條</translation>
    </message>
    <message>
        <source>Spline: Monotone</source>
        <translation>單調樣條</translation>
    </message>
    <message>
        <source>Poly5 (matched)</source>
        <translation>五次多項式（銜接）</translation>
    </message>
    <message>
        <source>Cycloid</source>
        <translation>擺線</translation>
    </message>
    <message>
        <source>Harmonic</source>
        <translation>簡諧</translation>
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
        <translation>3-4-5 多項式</translation>
    </message>
    <message>
        <source>Poly 4-5-6-7</source>
        <translation>4-5-6-7 多項式</translation>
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
        <translation>新增點</translation>
    </message>
    <message>
        <source>Drag Point</source>
        <translation>拖曳點</translation>
    </message>
    <message>
        <source>Edit Point</source>
        <translation>編輯點</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>設置</translation>
    </message>
    <message>
        <source>Interpolation Type</source>
        <translation>插值類型</translation>
    </message>
    <message>
        <source>Law</source>
        <translation>運動規律</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>機器</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>載入</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼上</translation>
    </message>
    <message>
        <source>Cannot oepn the file</source>
        <translation>無法開啟檔案</translation>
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
        <translation>拖曳斜率</translation>
    </message>
    <message>
        <source>Poly7 (matched)</source>
        <translation>七次多項式（銜接）</translation>
    </message>
    <message>
        <source>Export Sa&amp;mples as CSV...</source>
        <translation>將取樣匯出為 CSV(&amp;M)...</translation>
    </message>
    <message>
        <source>CSV files(*.csv)</source>
        <translation>CSV 檔案(*.csv)</translation>
    </message>
</context>
<context>
    <name>orvane::DriveExportCommands</name>
    <message>
        <source>Export for &amp;Drive...</source>
        <translation>匯出到驅動器(&amp;D)...</translation>
    </message>
    <message>
        <source>Export Aga&amp;in</source>
        <translation>再次匯出(&amp;I)</translation>
    </message>
    <message>
        <source>Drive tables(*.%1);;All files(*)</source>
        <translation>驅動表(*.%1);;所有檔案(*)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a wildcard; nothing was saved.</source>
        <translation>「%1」含有萬用字元；未儲存任何內容。</translation>
    </message>
    <message>
        <source>Choose a file name without * or ?.</source>
        <translation>請選擇不含 * 或 ? 的檔名。</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 已存在。要替換它嗎？</translation>
    </message>
    <message>
        <source>Cannot write %1; nothing was saved.</source>
        <translation>無法寫入 %1；未儲存任何內容。</translation>
    </message>
    <message>
        <source>Saved %1: %2</source>
        <translation>已儲存 %1：%2</translation>
    </message>
    <message>
        <source> (not kept in the design: it is not saved, or the file lies outside its folder)</source>
        <translation>（未記入設計：設計尚未儲存，或檔案位於其資料夾之外）</translation>
    </message>
    <message>
        <source>%1: unknown drive target; nothing was saved.</source>
        <translation>%1：未知的驅動目標；未儲存任何內容。</translation>
    </message>
    <message>
        <source>%1 cannot be written; nothing was saved.</source>
        <translation>無法寫入 %1；未儲存任何內容。</translation>
    </message>
    <message>
        <source>The drive tables cannot be written; nothing was saved.</source>
        <translation>無法寫入驅動表；未儲存任何內容。</translation>
    </message>
    <message>
        <source>Saved the drive tables %1</source>
        <translation>已儲存驅動表 %1</translation>
    </message>
</context>
<context>
    <name>orvane::DriveExportDialog</name>
    <message>
        <source>shortest decimals</source>
        <translation>最短小數</translation>
    </message>
    <message>
        <source>fixed decimals</source>
        <translation>固定小數位</translation>
    </message>
    <message>
        <source>float32 (REAL)</source>
        <translation>float32 (REAL)</translation>
    </message>
    <message>
        <source>integer increments</source>
        <translation>整數增量</translation>
    </message>
    <message>
        <source>Export for Drive</source>
        <translation>匯出到驅動器</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>條目數</translation>
    </message>
    <message>
        <source>tolerance</source>
        <translation>公差</translation>
    </message>
    <message>
        <source>optimised (not equidistant)</source>
        <translation>最佳化（非等距）</translation>
    </message>
    <message>
        <source>periodic: the last entry before the range</source>
        <translation>週期：最後一項在範圍之前</translation>
    </message>
    <message>
        <source>inclusive: the last entry at the range</source>
        <translation>包含：最後一項在範圍處</translation>
    </message>
    <message>
        <source>Target:</source>
        <translation>目標：</translation>
    </message>
    <message>
        <source>Size by:</source>
        <translation>決定方式：</translation>
    </message>
    <message>
        <source>Entries:</source>
        <translation>條目數：</translation>
    </message>
    <message>
        <source>Tolerance:</source>
        <translation>公差：</translation>
    </message>
    <message>
        <source>Convention:</source>
        <translation>約定：</translation>
    </message>
    <message>
        <source>Numbers:</source>
        <translation>數字：</translation>
    </message>
    <message>
        <source>Decimals:</source>
        <translation>小數位：</translation>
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
        <translation>有數字無法讀取。</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 個條目</translation>
    </message>
    <message>
        <source>%1 points (%2 equidistant entries)</source>
        <translation>%1 個點（%2 個等距條目）</translation>
    </message>
    <message>
        <source>error as the drive runs it: %1 at master %2</source>
        <translation>驅動器運行時的誤差：%1，於主軸 %2</translation>
    </message>
</context>
<context>
    <name>orvane::ExportCommands</name>
    <message>
        <source>Export Graphs as &amp;PNG...</source>
        <translation>將圖表匯出為 &amp;PNG...</translation>
    </message>
    <message>
        <source>Export Graphs as S&amp;VG...</source>
        <translation>將圖表匯出為 S&amp;VG...</translation>
    </message>
    <message>
        <source>&amp;Copy Graphs as Picture</source>
        <translation>將圖表複製為圖片(&amp;C)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a wildcard; nothing was saved.</source>
        <translation>「%1」含有萬用字元；未儲存任何內容。</translation>
    </message>
    <message>
        <source>Choose a file name without * or ?.</source>
        <translation>請選擇不含 * 或 ? 的檔名。</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 已存在。要替換它嗎？</translation>
    </message>
    <message>
        <source>the picture could not be made</source>
        <translation>無法生成圖片</translation>
    </message>
    <message>
        <source>Cannot write %1; nothing was saved.</source>
        <translation>無法寫入 %1；未儲存任何內容。</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已儲存 %1</translation>
    </message>
    <message>
        <source>Copied the graphs as a picture</source>
        <translation>已將圖表複製為圖片</translation>
    </message>
    <message>
        <source>Export Design Shee&amp;t as PNG...</source>
        <translation>將設計圖紙匯出為 PNG(&amp;T)...</translation>
    </message>
    <message>
        <source>Export Design Sheet as SV&amp;G...</source>
        <translation>將設計圖紙匯出為 SVG(&amp;G)...</translation>
    </message>
    <message>
        <source>P&amp;rint / Export PDF...</source>
        <translation>列印 / 匯出 PDF(&amp;R)...</translation>
    </message>
    <message>
        <source>Untitled design</source>
        <translation>未命名設計</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>主軸</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>從軸</translation>
    </message>
    <message>
        <source>cycles/min</source>
        <translation>週期/分</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/秒</translation>
    </message>
    <message>
        <source>units</source>
        <translation>單位</translation>
    </message>
    <message>
        <source>Master speed: %1 %2 (%3 %4/s)</source>
        <translation>主軸速度：%1 %2（%3 %4/秒）</translation>
    </message>
    <message>
        <source>master units</source>
        <translation>主軸單位</translation>
    </message>
    <message>
        <source>%1 ≤ %2 %3</source>
        <translation>%1 ≤ %2 %3</translation>
    </message>
    <message>
        <source>%1: unbounded (%2 jumps at %3)</source>
        <translation>%1：無界（%2 跳變於 %3）</translation>
    </message>
    <message>
        <source>%1: %2 (peak %3 at %4)</source>
        <translation>%1：%2（峰值 %3，於 %4）</translation>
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
        <translation>PNG 圖片(*.png)</translation>
    </message>
    <message>
        <source>SVG pictures(*.svg)</source>
        <translation>SVG 圖片(*.svg)</translation>
    </message>
    <message>
        <source>PDF documents(*.pdf)</source>
        <translation>PDF 文件(*.pdf)</translation>
    </message>
</context>
<context>
    <name>orvane::FileCommands</name>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 已存在。要替換它嗎？</translation>
    </message>
    <message>
        <source>%1 and %2 already exist. Do you want to replace them?</source>
        <translation>%1 和 %2 已存在。要替換它們嗎？</translation>
    </message>
    <message>
        <source>Save writes %1 and %2.</source>
        <translation>儲存將寫入 %1 和 %2。</translation>
    </message>
    <message>
        <source>Save %1 as %2?</source>
        <translation>將 %1 儲存為 %2？</translation>
    </message>
    <message>
        <source>The name does not end in .%1, the suffix of that format.</source>
        <translation>檔名不以該格式的副檔名 .%1 結尾。</translation>
    </message>
    <message>
        <source>%1 has changed on disk since it was opened or saved here.</source>
        <translation>%1 在此處開啟或儲存之後已在磁碟上被更改。</translation>
    </message>
    <message>
        <source>Overwrite it with this design, or save the design under another name?</source>
        <translation>用當前設計覆蓋它，還是以其他名稱儲存設計？</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a wildcard; nothing was saved.</source>
        <translation>「%1」含有萬用字元；未儲存任何內容。</translation>
    </message>
    <message>
        <source>Choose a file name without * or ?.</source>
        <translation>請選擇不含 * 或 ? 的檔名。</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已儲存 %1</translation>
    </message>
    <message>
        <source>Saved %1 and %2</source>
        <translation>已儲存 %1 和 %2</translation>
    </message>
    <message>
        <source>The design</source>
        <translation>當前設計</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved.</source>
        <translation>%1 有未儲存的更改。</translation>
    </message>
    <message>
        <source>Save them before they are lost?</source>
        <translation>是否在丟失前儲存？</translation>
    </message>
    <message>
        <source>%1; they do not keep %2 (Save As a profile keeps them).</source>
        <translation>%1；它們不保留%2（另存為曲線檔案可保留）。</translation>
    </message>
    <message>
        <source>and</source>
        <translation>和</translation>
    </message>
    <message>
        <source>%1 keeps no %2: the design is not saved.</source>
        <translation>%1 不保留%2：設計未儲存。</translation>
    </message>
    <message>
        <source>or</source>
        <translation>或</translation>
    </message>
    <message>
        <source>Range taken as %1 (the last master).</source>
        <translation>範圍取為 %1（最後一個主軸位置）。</translation>
    </message>
    <message>
        <source>The last record is not at slave 0, so it does not close the profile: its master %1 was taken as the master range.</source>
        <translation>最後一筆記錄的從軸位置不為 0，因此不能閉合曲線：其主軸位置 %1 已取為主軸範圍。</translation>
    </message>
    <message>
        <source>Range taken as %1, one step short.</source>
        <translation>範圍取為 %1，少一步。</translation>
    </message>
    <message>
        <source>The records are evenly spaced and the closing one, %1, ends one step short of a round range.</source>
        <translation>記錄等距分布，而閉合的那一筆 %1 比整數範圍少一步結束。</translation>
    </message>
    <message>
        <source>Use %1</source>
        <translation>使用 %1</translation>
    </message>
    <message>
        <source>The master range is %1.</source>
        <translation>主軸範圍為 %1。</translation>
    </message>
</context>
<context>
    <name>orvane::GraphsView</name>
    <message>
        <source>unbounded</source>
        <translation>無界</translation>
    </message>
    <message>
        <source>Beyond the range</source>
        <translation>超出範圍</translation>
    </message>
    <message>
        <source>%1: the profile runs backwards</source>
        <translation>%1：曲線反向</translation>
    </message>
    <message>
        <source>1 point below master 0</source>
        <translation>1 個點低於主軸 0</translation>
    </message>
    <message>
        <source>%1 points below master 0</source>
        <translation>%1 個點低於主軸 0</translation>
    </message>
    <message>
        <source>1 point beyond the master range</source>
        <translation>1 個點超出主軸範圍</translation>
    </message>
    <message>
        <source>%1 points beyond the master range</source>
        <translation>%1 個點超出主軸範圍</translation>
    </message>
    <message>
        <source>%1 unbounded</source>
        <translation>%1 無界</translation>
    </message>
    <message>
        <source>%1 limit exceeded</source>
        <translation>%1 超限</translation>
    </message>
    <message>
        <source>&amp;Round axis ticks</source>
        <translation>座標軸取整刻度(&amp;R)</translation>
    </message>
</context>
<context>
    <name>orvane::HelpWindow</name>
    <message>
        <source>Orvane Manual</source>
        <translation>Orvane 手冊</translation>
    </message>
</context>
<context>
    <name>orvane::MachineDialog</name>
    <message>
        <source>Velocity limit</source>
        <translation>速度極限</translation>
    </message>
    <message>
        <source>Acceleration limit</source>
        <translation>加速度極限</translation>
    </message>
    <message>
        <source>Jerk limit</source>
        <translation>加加速度極限</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>機器</translation>
    </message>
    <message>
        <source>cycles/min</source>
        <translation>週期/分</translation>
    </message>
    <message>
        <source>master units/s</source>
        <translation>主軸單位/秒</translation>
    </message>
    <message>
        <source>Master speed:</source>
        <translation>主軸速度：</translation>
    </message>
    <message>
        <source>Speed unit:</source>
        <translation>速度單位：</translation>
    </message>
    <message>
        <source>Master unit:</source>
        <translation>主軸單位：</translation>
    </message>
    <message>
        <source>Slave unit:</source>
        <translation>從軸單位：</translation>
    </message>
    <message>
        <source>%1:</source>
        <translation>%1：</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a positive number.</source>
        <translation>%1：「%2」不是正數。</translation>
    </message>
    <message>
        <source>Master speed</source>
        <translation>主軸速度</translation>
    </message>
    <message>
        <source>Limits need a master speed.</source>
        <translation>設置極限需要主軸速度。</translation>
    </message>
    <message>
        <source>none: a step is unbounded</source>
        <translation>無：跳變無界</translation>
    </message>
    <message>
        <source>Cycle time (s):</source>
        <translation>週期時間（秒）：</translation>
    </message>
    <message>
        <source>Jump tolerance (of the largest value):</source>
        <translation>跳變公差（相對最大值）：</translation>
    </message>
    <message>
        <source>slave units</source>
        <translation>從軸單位</translation>
    </message>
    <message>
        <source>Cycle time</source>
        <translation>週期時間</translation>
    </message>
    <message>
        <source>Jump tolerance</source>
        <translation>跳變公差</translation>
    </message>
    <message>
        <source>The cycle time and the jump tolerance need a master speed.</source>
        <translation>週期時間和跳變公差需要主軸速度。</translation>
    </message>
    <message>
        <source>none: closes at slave 0</source>
        <translation>無：在從軸 0 處閉合</translation>
    </message>
    <message>
        <source>Slave period:</source>
        <translation>從軸週期：</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a number.</source>
        <translation>%1：「%2」不是數字。</translation>
    </message>
    <message>
        <source>Slave period</source>
        <translation>從軸週期</translation>
    </message>
</context>
<context>
    <name>orvane::MainWindow</name>
    <message>
        <source>&amp;About Orvane...</source>
        <translation>關於 Orvane(&amp;A)...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>檔案(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開啟(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>儲存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>另存新檔(&amp;A)...</translation>
    </message>
    <message>
        <source>Recent &amp;Files</source>
        <translation>最近的檔案(&amp;F)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>結束(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>復原(&amp;U)</translation>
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
        <translation>復原</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編輯(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>檢視(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Machine...</source>
        <translation>機器(&amp;M)...</translation>
    </message>
    <message>
        <source>&amp;Lower graph</source>
        <translation>下方圖表(&amp;L)</translation>
    </message>
    <message>
        <source>Reset &amp;zoom</source>
        <translation>重設縮放(&amp;Z)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>說明(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>手冊(&amp;M)</translation>
    </message>
    <message>
        <source>Lan&amp;guage</source>
        <translation>語言(&amp;G)</translation>
    </message>
    <message>
        <source>The language changes at the next start.</source>
        <translation>語言將在下次啟動時更改。</translation>
    </message>
    <message>
        <source>&amp;System language</source>
        <translation>系統語言(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Copy	Ctrl+C</source>
        <translation>複製(&amp;C)	Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;Paste	Ctrl+V</source>
        <translation>貼上(&amp;P)	Ctrl+V</translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation>刪除(&amp;D)	Del</translation>
    </message>
    <message>
        <source>Untitled* - %1</source>
        <translation>未命名* - %1</translation>
    </message>
    <message>
        <source>Orvane did not end cleanly last time; a copy of the design was kept.</source>
        <translation>Orvane 上次未正常結束；已保留設計的副本。</translation>
    </message>
    <message>
        <source>Restore it? No removes the copy.</source>
        <translation>要還原嗎？選「否」將刪除副本。</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>Restored the design kept when Orvane last ended.</source>
        <translation>已還原 Orvane 上次結束時保留的設計。</translation>
    </message>
</context>
<context>
    <name>orvane::NumberText</name>
    <message>
        <source>is empty</source>
        <translation>為空</translation>
    </message>
    <message>
        <source>is not a number</source>
        <translation>不是數字</translation>
    </message>
    <message>
        <source>is not a finite number</source>
        <translation>不是有限數</translation>
    </message>
    <message>
        <source>is too large for a number</source>
        <translation>數值過大</translation>
    </message>
</context>
<context>
    <name>orvane::PhysicalScale</name>
    <message>
        <source>slave units</source>
        <translation>從軸單位</translation>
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
        <translation>%1：輸入框%2。</translation>
    </message>
    <message>
        <source>Type one number such as 1.5, -2e3 or .5, with &quot;.&quot; as the decimal point.</source>
        <translation>請輸入一個數，如 1.5、-2e3 或 .5，以「.」作小數點。</translation>
    </message>
    <message>
        <source>Master Position</source>
        <translation>主軸位置</translation>
    </message>
    <message>
        <source>Slave Position</source>
        <translation>從軸位置</translation>
    </message>
    <message>
        <source>Master range</source>
        <translation>主軸範圍</translation>
    </message>
    <message>
        <source>press Set or Enter to apply</source>
        <translation>按「設置」或回車生效</translation>
    </message>
    <message>
        <source>The point at master %1 took the slave %2.</source>
        <translation>主軸 %1 處的點取從軸位置 %2。</translation>
    </message>
    <message>
        <source>Copied %1 rows.</source>
        <translation>已複製 %1 行。</translation>
    </message>
    <message>
        <source>Line %1 of the pasted text is not &quot;master, slave&quot;: &quot;%2&quot;. Nothing was pasted.</source>
        <translation>貼上文本的第 %1 行不是「主軸, 從軸」：「%2」。未貼上任何內容。</translation>
    </message>
    <message>
        <source>Paste two numbers a line, separated by a tab, &quot;;&quot; or &quot;,&quot;.</source>
        <translation>每行貼上兩個數，以定位字元、「;」或「,」分隔。</translation>
    </message>
    <message>
        <source>Pasted %1 points.</source>
        <translation>已貼上 %1 個點。</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; %3.</source>
        <translation>%1：「%2」%3。</translation>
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
        <translation>主軸位置</translation>
    </message>
    <message>
        <source>Slave Position</source>
        <translation>從軸位置</translation>
    </message>
    <message>
        <source>Law</source>
        <translation>運動規律</translation>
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
        <translation>主軸 %1   位置 %2</translation>
    </message>
    <message>
        <source>
velocity %1   acceleration %2   jerk %3</source>
        <translation>
速度 %1   加速度 %2   加加速度 %3</translation>
    </message>
    <message>
        <source>   point %1 %2</source>
        <translation>   點 %1 %2</translation>
    </message>
    <message>
        <source>   end point %1</source>
        <translation>   終點 %1</translation>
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
        <translation>刪除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Clear All</source>
        <translation>全部清除(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Add Point</source>
        <translation>新增點(&amp;A)</translation>
    </message>
    <message>
        <source>Se&amp;t</source>
        <translation>設置(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>儲存(&amp;S)</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>從軸</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>主軸</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>載入(&amp;L)</translation>
    </message>
    <message>
        <source>Spline could not be fitted through these points; showing Line.</source>
        <translation>無法通過這些點擬合樣條；改為顯示直線。</translation>
    </message>
    <message>
        <source>&amp;Machine...</source>
        <translation>機器(&amp;M)...</translation>
    </message>
    <message>
        <source>Master &amp;range: </source>
        <translation>主軸範圍(&amp;R)： </translation>
    </message>
    <message>
        <source>Master &amp;Position(PPU): </source>
        <translation>主軸位置(PPU)(&amp;P)： </translation>
    </message>
    <message>
        <source>Slave P&amp;osition(PPU): </source>
        <translation>從軸位置(PPU)(&amp;O)： </translation>
    </message>
    <message>
        <source>&amp;Interpolation Type: </source>
        <translation>插值類型(&amp;I)： </translation>
    </message>
</context>
<context>
    <name>orvane::UserPrompts</name>
    <message>
        <source>%1: not enough memory to compute the cam table</source>
        <translation>%1：記憶體不足，無法計算凸輪表</translation>
    </message>
    <message>
        <source>The profile is as it was.</source>
        <translation>曲線保持原樣。</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>圖片尺寸</translation>
    </message>
    <message>
        <source> px</source>
        <translation> 像素</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>寬度(&amp;W)：</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>高度(&amp;H)：</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>覆蓋(&amp;O)</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>另存新檔(&amp;A)...</translation>
    </message>
</context>
</TS>
