<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>DesignSheet</name>
    <message numerus="yes">
        <source>… and %n more points</source>
        <translation>
            <numerusform>… und %n weiterer Punkt</numerusform>
            <numerusform>… und %n weitere Punkte</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>the laws</source>
        <translation>die Gesetze</translation>
    </message>
    <message>
        <source>laws</source>
        <translation>Gesetze</translation>
    </message>
    <message>
        <source>the velocities and accelerations set at points</source>
        <translation>die an Punkten gesetzten Geschwindigkeiten und Beschleunigungen</translation>
    </message>
    <message>
        <source>boundary values</source>
        <translation>Randwerte</translation>
    </message>
    <message>
        <source>the interpolation type</source>
        <translation>die Interpolationsart</translation>
    </message>
    <message>
        <source>type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>the machine speed</source>
        <translation>die Master-Geschwindigkeit</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>the limits</source>
        <translation>die Grenzen</translation>
    </message>
    <message>
        <source>limits</source>
        <translation>Grenzen</translation>
    </message>
    <message>
        <source>the slave period</source>
        <translation>die Slave-Periode</translation>
    </message>
    <message>
        <source>slave period</source>
        <translation>Slave-Periode</translation>
    </message>
    <message>
        <source>the drive tables to export</source>
        <translation>die zu exportierenden Antriebstabellen</translation>
    </message>
    <message>
        <source>drive tables</source>
        <translation>Antriebstabellen</translation>
    </message>
</context>
<context>
    <name>orvane::AnalysisPanel</name>
    <message>
        <source>Motion</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>master</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>click to put the cursor there</source>
        <translation>Klicken setzt den Cursor dorthin</translation>
    </message>
    <message>
        <source>unbounded</source>
        <translation>unbeschränkt</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>exceeded</source>
        <translation>überschritten</translation>
    </message>
    <message>
        <source>accel.</source>
        <translation>Beschl.</translation>
    </message>
    <message>
        <source>%1 ≤ %2</source>
        <translation>%1 ≤ %2</translation>
    </message>
    <message>
        <source>law %1..%2: %3</source>
        <translation>Gesetz %1..%2: %3</translation>
    </message>
    <message>
        <source>per second</source>
        <translation>pro s</translation>
    </message>
    <message>
        <source>figures of the Line used instead</source>
        <translation>Werte von Linear ersatzweise</translation>
    </message>
    <message>
        <source>table error</source>
        <translation>Tabellenfehler</translation>
    </message>
    <message>
        <source>seam position jump</source>
        <translation>Naht: Positionssprung</translation>
    </message>
    <message>
        <source>seam velocity jump</source>
        <translation>Naht: Geschw.-Sprung</translation>
    </message>
    <message>
        <source>seam accel. jump</source>
        <translation>Naht: Beschl.-Sprung</translation>
    </message>
    <message>
        <source>knot velocity jump</source>
        <translation>Punkte: Geschw.-Sprung</translation>
    </message>
    <message>
        <source>knot accel. jump</source>
        <translation>Punkte: Beschl.-Sprung</translation>
    </message>
    <message>
        <source> max</source>
        <translation> max</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>%1 jumps at %2: %3 unbounded</source>
        <translation>%1 springt an %2: %3 unbeschränkt</translation>
    </message>
    <message>
        <source>the seam</source>
        <translation>der Naht</translation>
    </message>
    <message>
        <source>knots</source>
        <translation>den Punkten</translation>
    </message>
    <message>
        <source>velocity</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>acceleration</source>
        <translation>Beschleunigung</translation>
    </message>
    <message>
        <source>jerk</source>
        <translation>Ruck</translation>
    </message>
    <message>
        <source>and %1 more segments with laws</source>
        <translation>und %1 weitere Abschnitte mit Gesetz</translation>
    </message>
    <message>
        <source>dwell %1..%2 not flat</source>
        <translation>Rast %1..%2 nicht eben</translation>
    </message>
    <message>
        <source>overshoot %1..%2</source>
        <translation>Überschwingen %1..%2</translation>
    </message>
    <message>
        <source>and %1 more warnings</source>
        <translation>und %1 weitere Warnungen</translation>
    </message>
    <message>
        <source>velocity ≤</source>
        <translation>Geschwindigkeit ≤</translation>
    </message>
    <message>
        <source>accel. ≤</source>
        <translation>Beschl. ≤</translation>
    </message>
    <message>
        <source>jerk ≤</source>
        <translation>Ruck ≤</translation>
    </message>
    <message>
        <source>law </source>
        <translation>Gesetz </translation>
    </message>
    <message>
        <source>velocity jumps</source>
        <translation>Geschwindigkeit springt</translation>
    </message>
    <message>
        <source>seam</source>
        <translation>Naht</translation>
    </message>
    <message>
        <source>figures of the Line</source>
        <translation>Werte von Linear</translation>
    </message>
    <message>
        <source>Beyond the range</source>
        <translation>Außerhalb des Bereichs</translation>
    </message>
    <message>
        <source>overshoot</source>
        <translation>Überschwingen</translation>
    </message>
    <message>
        <source>dwell</source>
        <translation>Rast</translation>
    </message>
    <message>
        <source>%1 (%2%)</source>
        <extracomment>a limit and how much of it the set speed uses</extracomment>
        <translation>%1 (%2%)</translation>
    </message>
    <message>
        <source>no limit bounds the speed</source>
        <translation>keine Grenze beschränkt die Geschwindigkeit</translation>
    </message>
    <message>
        <source>runs at no speed (%1 unbounded)</source>
        <translation>läuft bei keiner Geschwindigkeit (%1 unbeschränkt)</translation>
    </message>
    <message>
        <source>runs up to %1 cycles/min (%2)</source>
        <translation>läuft bis %1 Zyklen/min (%2)</translation>
    </message>
    <message>
        <source>runs up to %1 master units/s (%2)</source>
        <translation>läuft bis %1 Master-Einheiten/s (%2)</translation>
    </message>
    <message>
        <source>mean |velocity|</source>
        <translation>Mittel |Geschw.|</translation>
    </message>
    <message>
        <source>RMS accel.</source>
        <translation>Beschl. (RMS)</translation>
    </message>
    <message>
        <source>runs </source>
        <translation>läuft </translation>
    </message>
    <message>
        <source>no limit bounds</source>
        <translation>keine Grenze</translation>
    </message>
    <message>
        <source>table error as written</source>
        <translation>Tabellenfehler (Datei)</translation>
    </message>
</context>
<context>
    <name>orvane::CAboutDlg</name>
    <message>
        <source>About Orvane</source>
        <translation>Über Orvane</translation>
    </message>
    <message>
        <source>Orvane Version 1.0</source>
        <translation>Orvane Version 1.0</translation>
    </message>
    <message>
        <source>Electronic cam design tool</source>
        <translation>Kurvenscheiben-Entwurf</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>orvane::ControlTips</name>
    <message>
        <source>Line: straight chords between the points; the velocity jumps at each point</source>
        <translation>Linear: gerade Sehnen zwischen den Punkten; die Geschwindigkeit springt an jedem Punkt</translation>
    </message>
    <message>
        <source>Spline: Nature: a smooth cubic with no curvature at both ends</source>
        <translation>Spline: natürlich: eine glatte kubische Kurve ohne Krümmung an beiden Enden</translation>
    </message>
    <message>
        <source>Spline: Clamped: a smooth cubic starting and ending at rest (zero velocity)</source>
        <translation>Spline: eingespannt: eine glatte kubische Kurve, die in Ruhe beginnt und endet (Geschwindigkeit null)</translation>
    </message>
    <message>
        <source>Spline: Not A Knot: a smooth cubic whose first and last two pieces are one cubic</source>
        <translation>Spline: Not-a-Knot: eine glatte kubische Kurve, deren erste und letzte zwei Stücke je eine Kubik sind</translation>
    </message>
    <message>
        <source>Spline: Periodic: a smooth cubic whose end joins its start, for a cam that repeats</source>
        <translation>Spline: periodisch: eine glatte kubische Kurve, deren Ende an ihren Anfang anschließt, für eine sich wiederholende Kurvenscheibe</translation>
    </message>
    <message>
        <source>Spline: Monotone: a cubic that never overshoots its points (continuous velocity only)</source>
        <translation>Spline: monoton: eine kubische Kurve, die nie über ihre Punkte hinausschwingt (nur die Geschwindigkeit stetig)</translation>
    </message>
    <message>
        <source>The drive&apos;s velocity limit against the peak per second: ok, exceeded or unbounded; click to put the cursor there</source>
        <translation>Geschwindigkeitsgrenze des Antriebs gegen den Spitzenwert pro Sekunde: ok, überschritten oder unbeschränkt; Klicken setzt den Cursor dorthin</translation>
    </message>
    <message>
        <source>The drive&apos;s acceleration limit against the peak per second: ok, exceeded, or unbounded where the velocity jumps; click to put the cursor there</source>
        <translation>Beschleunigungsgrenze des Antriebs gegen den Spitzenwert pro Sekunde: ok, überschritten oder unbeschränkt, wo die Geschwindigkeit springt; Klicken setzt den Cursor dorthin</translation>
    </message>
    <message>
        <source>The drive&apos;s jerk limit against the peak per second: ok, exceeded, or unbounded where the acceleration jumps; click to put the cursor there</source>
        <translation>Ruckgrenze des Antriebs gegen den Spitzenwert pro Sekunde: ok, überschritten oder unbeschränkt, wo die Beschleunigung springt; Klicken setzt den Cursor dorthin</translation>
    </message>
    <message>
        <source>A segment with a motion law of its own, between the two masters; its peaks follow</source>
        <translation>Ein Abschnitt mit eigenem Bewegungsgesetz zwischen den beiden Masterwerten; seine Spitzenwerte folgen</translation>
    </message>
    <message>
        <source>Largest magnitude on the law&apos;s segment, per master unit (per second beside it); click to put the cursor there</source>
        <translation>Größter Betrag im Abschnitt des Gesetzes, pro Mastereinheit (daneben pro Sekunde); Klicken setzt den Cursor dorthin</translation>
    </message>
    <message>
        <source>Largest or smallest slave position, at the master shown; click to put the cursor there</source>
        <translation>Größte oder kleinste Slave-Position, beim gezeigten Master; Klicken setzt den Cursor dorthin</translation>
    </message>
    <message>
        <source>Chords change slope at the points: the acceleration there has no bound</source>
        <translation>Die Sehnen knicken an den Punkten: die Beschleunigung ist dort unbeschränkt</translation>
    </message>
    <message>
        <source>Largest step of the velocity at a point inside the range</source>
        <translation>Größter Geschwindigkeitssprung an einem Punkt innerhalb des Bereichs</translation>
    </message>
    <message>
        <source>Largest or smallest slave velocity per master unit; click to put the cursor there</source>
        <translation>Größte oder kleinste Slave-Geschwindigkeit pro Mastereinheit; Klicken setzt den Cursor dorthin</translation>
    </message>
    <message>
        <source>Largest step of the acceleration at a point inside the range</source>
        <translation>Größter Beschleunigungssprung an einem Punkt innerhalb des Bereichs</translation>
    </message>
    <message>
        <source>Largest or smallest acceleration per master unit squared; click to put the cursor there</source>
        <translation>Größte oder kleinste Beschleunigung pro Mastereinheit zum Quadrat; Klicken setzt den Cursor dorthin</translation>
    </message>
    <message>
        <source>Largest or smallest jerk per master unit cubed; click to put the cursor there</source>
        <translation>Größter oder kleinster Ruck pro Mastereinheit hoch drei; Klicken setzt den Cursor dorthin</translation>
    </message>
    <message>
        <source>Step where the profile&apos;s end meets its start when the cam repeats; 0 is smooth</source>
        <translation>Sprung, wo das Ende des Profils bei Wiederholung auf seinen Anfang trifft; 0 ist glatt</translation>
    </message>
    <message>
        <source>Largest difference between the cam table (steps between samples) and the curve</source>
        <translation>Größte Abweichung zwischen der Kurventabelle (Schritte zwischen den Stützstellen) und der Kurve</translation>
    </message>
    <message>
        <source>The spline could not be fitted: the figures are those of Line</source>
        <translation>Der Spline ließ sich nicht anpassen: die Werte sind die von Linear</translation>
    </message>
    <message>
        <source>Points past the master range: the profile runs backwards in master there</source>
        <translation>Punkte jenseits des Master-Bereichs: das Profil läuft dort im Master rückwärts</translation>
    </message>
    <message>
        <source>The curve leaves the range of its two points between them</source>
        <translation>Die Kurve verlässt zwischen ihren zwei Punkten deren Bereich</translation>
    </message>
    <message>
        <source>Both points have the same slave but the curve between them is not flat</source>
        <translation>Beide Punkte haben denselben Slave-Wert, doch die Kurve dazwischen ist nicht eben</translation>
    </message>
    <message>
        <source>Follows the interpolation type chosen below the list</source>
        <translation>Folgt der unter der Liste gewählten Interpolationsart</translation>
    </message>
    <message>
        <source>Constant velocity; the velocity jumps at both ends</source>
        <translation>Konstante Geschwindigkeit; die Geschwindigkeit springt an beiden Enden</translation>
    </message>
    <message>
        <source>Fifth-degree polynomial meeting its neighbours&apos; velocity and acceleration</source>
        <translation>Polynom fünften Grades, das Geschwindigkeit und Beschleunigung seiner Nachbarn trifft</translation>
    </message>
    <message>
        <source>Cycloid: starts and ends at rest, acceleration zero at both ends</source>
        <translation>Zykloide: beginnt und endet in Ruhe, Beschleunigung null an beiden Enden</translation>
    </message>
    <message>
        <source>Simple harmonic: starts and ends at rest, acceleration jumps at the ends</source>
        <translation>Einfache Sinoide: beginnt und endet in Ruhe, die Beschleunigung springt an den Enden</translation>
    </message>
    <message>
        <source>Modified sine: low peak velocity and smooth acceleration, for general cams</source>
        <translation>Modifizierter Sinus: geringe Spitzengeschwindigkeit und glatte Beschleunigung, für allgemeine Kurvenscheiben</translation>
    </message>
    <message>
        <source>Modified trapezoid: lowest peak acceleration of the smooth laws</source>
        <translation>Modifiziertes Beschleunigungstrapez: geringste Spitzenbeschleunigung der glatten Gesetze</translation>
    </message>
    <message>
        <source>3-4-5 polynomial: at rest at both ends, acceleration zero there</source>
        <translation>Polynom 3-4-5: in Ruhe an beiden Enden, dort Beschleunigung null</translation>
    </message>
    <message>
        <source>4-5-6-7 polynomial: also the jerk zero at both ends</source>
        <translation>Polynom 4-5-6-7: auch der Ruck null an beiden Enden</translation>
    </message>
    <message>
        <source>Master position of the point to add, in PPU (pulses per unit of the axis)</source>
        <translation>Master-Position des hinzuzufügenden Punkts, in PPU (Impulse pro Einheit der Achse)</translation>
    </message>
    <message>
        <source>Slave position of the point to add, in PPU (pulses per unit of the axis)</source>
        <translation>Slave-Position des hinzuzufügenden Punkts, in PPU (Impulse pro Einheit der Achse)</translation>
    </message>
    <message>
        <source>Master length of one cam cycle, in PPU; applied by Set or Enter</source>
        <translation>Master-Länge eines Kurvenzyklus, in PPU; übernommen mit Setzen oder Eingabe</translation>
    </message>
    <message>
        <source>Apply the master range typed in the box: the profile ends at (range, 0)</source>
        <translation>Den eingegebenen Master-Bereich übernehmen: das Profil endet bei (Bereich, 0)</translation>
    </message>
    <message>
        <source>Add the typed point; a point with the same master takes the new slave</source>
        <translation>Den eingegebenen Punkt hinzufügen; ein Punkt mit demselben Master erhält den neuen Slave-Wert</translation>
    </message>
    <message>
        <source>Remove the selected points (the first row, 0, 0, stays)</source>
        <translation>Die gewählten Punkte entfernen (die erste Zeile, 0, 0, bleibt)</translation>
    </message>
    <message>
        <source>Remove every point but the first row (0, 0)</source>
        <translation>Alle Punkte außer der ersten Zeile (0, 0) entfernen</translation>
    </message>
    <message>
        <source>Save the cam table and its points as a pair of files</source>
        <translation>Die Kurventabelle und ihre Punkte als Dateipaar speichern</translation>
    </message>
    <message>
        <source>Load points from a file</source>
        <translation>Punkte aus einer Datei laden</translation>
    </message>
    <message>
        <source>Master speed, unit labels and the drive&apos;s limits: values per second and pass/fail checks</source>
        <translation>Master-Geschwindigkeit, Einheiten und Grenzen des Antriebs: Werte pro Sekunde und Prüfungen</translation>
    </message>
    <message>
        <source>The cam points; double-click or F2 edits a cell, Ctrl+C and Ctrl+V copy and paste</source>
        <translation>Die Kurvenpunkte; Doppelklick oder F2 bearbeitet eine Zelle, Strg+C und Strg+V kopieren und fügen ein</translation>
    </message>
    <message>
        <source>How the curve runs between the points</source>
        <translation>Wie die Kurve zwischen den Punkten verläuft</translation>
    </message>
    <message>
        <source>What the lower graph shows: velocity, acceleration or jerk</source>
        <translation>Was das untere Diagramm zeigt: Geschwindigkeit, Beschleunigung oder Ruck</translation>
    </message>
    <message>
        <source>Figures of the motion; a row naming a master puts the cursor there</source>
        <translation>Kennwerte der Bewegung; eine Zeile mit einem Master setzt den Cursor dorthin</translation>
    </message>
    <message>
        <source>The highest master speed at which every limit holds, and the limit that decides it</source>
        <translation>Die höchste Master-Geschwindigkeit, bei der jede Grenze eingehalten wird, und die Grenze, die sie bestimmt</translation>
    </message>
    <message>
        <source>No limit is reached at any master speed</source>
        <translation>Keine Grenze wird bei irgendeiner Master-Geschwindigkeit erreicht</translation>
    </message>
    <message>
        <source>Mean slave speed over the cycle, per master unit (per second beside it)</source>
        <translation>Mittlere Slave-Geschwindigkeit über den Zyklus, pro Mastereinheit (daneben pro Sekunde)</translation>
    </message>
    <message>
        <source>Root mean square of the acceleration over the cycle, per master unit squared (per second beside it)</source>
        <translation>Quadratisches Mittel der Beschleunigung über den Zyklus, pro Mastereinheit zum Quadrat (daneben pro Sekunde)</translation>
    </message>
    <message>
        <source>Largest difference between the curve and the cam table Save writes (1000 entries, six decimals) as a drive runs it, straight between entries</source>
        <translation>Größte Abweichung zwischen der Kurve und der Kurventabelle, die Speichern schreibt (1000 Einträge, sechs Dezimalstellen), wie ein Antrieb sie fährt: gerade zwischen den Einträgen</translation>
    </message>
    <message>
        <source>Seventh-degree polynomial meeting its neighbours&apos; velocity, acceleration and jerk</source>
        <translation>Polynom siebten Grades, das Geschwindigkeit, Beschleunigung und Ruck seiner Nachbarn trifft</translation>
    </message>
</context>
<context>
    <name>orvane::CoreText</name>
    <message>
        <source>Line</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Spline: Nature</source>
        <translation>Spline: natürlich</translation>
    </message>
    <message>
        <source>Spline: Clamped</source>
        <translation>Spline: eingespannt</translation>
    </message>
    <message>
        <source>Spline: Not A Knot</source>
        <translation>Spline: Not-a-Knot</translation>
    </message>
    <message>
        <source>Spline: Periodic</source>
        <translation>Spline: periodisch</translation>
    </message>
    <message>
        <source>Spline: Monotone</source>
        <translation>Spline: monoton</translation>
    </message>
    <message>
        <source>Poly5 (matched)</source>
        <translation>Poly5 (angepasst)</translation>
    </message>
    <message>
        <source>Cycloid</source>
        <translation>Zykloide</translation>
    </message>
    <message>
        <source>Harmonic</source>
        <translation>Sinoide</translation>
    </message>
    <message>
        <source>Modified sine</source>
        <translation>Mod. Sinus</translation>
    </message>
    <message>
        <source>Modified trapezoid</source>
        <translation>Mod. Trapez</translation>
    </message>
    <message>
        <source>Poly 3-4-5</source>
        <translation>Poly 3-4-5</translation>
    </message>
    <message>
        <source>Poly 4-5-6-7</source>
        <translation>Poly 4-5-6-7</translation>
    </message>
    <message>
        <source>position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>velocity</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>acceleration</source>
        <translation>Beschleunigung</translation>
    </message>
    <message>
        <source>jerk</source>
        <translation>Ruck</translation>
    </message>
    <message>
        <source>Add Point</source>
        <translation>Punkt hinzufügen</translation>
    </message>
    <message>
        <source>Drag Point</source>
        <translation>Punkt ziehen</translation>
    </message>
    <message>
        <source>Edit Point</source>
        <translation>Punkt bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>Interpolation Type</source>
        <translation>Interpolationsart</translation>
    </message>
    <message>
        <source>Law</source>
        <translation>Gesetz</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Maschine</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Cannot oepn the file</source>
        <translation>Die Datei lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>Beschleunigung</translation>
    </message>
    <message>
        <source>Drag Slope</source>
        <translation>Steigung ziehen</translation>
    </message>
    <message>
        <source>Poly7 (matched)</source>
        <translation>Poly7 (angepasst)</translation>
    </message>
    <message>
        <source>Export Sa&amp;mples as CSV...</source>
        <translation>Abtastwerte als CSV e&amp;xportieren...</translation>
    </message>
    <message>
        <source>CSV files(*.csv)</source>
        <translation>CSV-Dateien(*.csv)</translation>
    </message>
</context>
<context>
    <name>orvane::DriveExportCommands</name>
    <message>
        <source>Export for &amp;Drive...</source>
        <translation>Für &amp;Antrieb exportieren...</translation>
    </message>
    <message>
        <source>Export Aga&amp;in</source>
        <translation>Erneut export&amp;ieren</translation>
    </message>
    <message>
        <source>Drive tables(*.%1);;All files(*)</source>
        <translation>Antriebstabellen(*.%1);;Alle Dateien(*)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a wildcard; nothing was saved.</source>
        <translation>„%1“ enthält einen Platzhalter; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>Choose a file name without * or ?.</source>
        <translation>Wählen Sie einen Dateinamen ohne * oder ?.</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 existiert bereits. Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Cannot write %1; nothing was saved.</source>
        <translation>%1 lässt sich nicht schreiben; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>Saved %1: %2</source>
        <translation>%1 gespeichert: %2</translation>
    </message>
    <message>
        <source> (not kept in the design: it is not saved, or the file lies outside its folder)</source>
        <translation> (nicht im Entwurf vermerkt: er ist nicht gespeichert, oder die Datei liegt außerhalb seines Ordners)</translation>
    </message>
    <message>
        <source>%1: unknown drive target; nothing was saved.</source>
        <translation>%1: unbekanntes Antriebsziel; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>%1 cannot be written; nothing was saved.</source>
        <translation>%1 lässt sich nicht schreiben; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>The drive tables cannot be written; nothing was saved.</source>
        <translation>Die Antriebstabellen lassen sich nicht schreiben; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>Saved the drive tables %1</source>
        <translation>Antriebstabellen %1 gespeichert</translation>
    </message>
</context>
<context>
    <name>orvane::DriveExportDialog</name>
    <message>
        <source>shortest decimals</source>
        <translation>kürzeste Dezimalen</translation>
    </message>
    <message>
        <source>fixed decimals</source>
        <translation>feste Dezimalen</translation>
    </message>
    <message>
        <source>float32 (REAL)</source>
        <translation>float32 (REAL)</translation>
    </message>
    <message>
        <source>integer increments</source>
        <translation>ganzzahlige Inkremente</translation>
    </message>
    <message>
        <source>Export for Drive</source>
        <translation>Für Antrieb exportieren</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>tolerance</source>
        <translation>Toleranz</translation>
    </message>
    <message>
        <source>optimised (not equidistant)</source>
        <translation>optimiert (nicht äquidistant)</translation>
    </message>
    <message>
        <source>periodic: the last entry before the range</source>
        <translation>periodisch: letzter Eintrag vor dem Bereich</translation>
    </message>
    <message>
        <source>inclusive: the last entry at the range</source>
        <translation>inklusiv: letzter Eintrag am Bereich</translation>
    </message>
    <message>
        <source>Target:</source>
        <translation>Ziel:</translation>
    </message>
    <message>
        <source>Size by:</source>
        <translation>Größe nach:</translation>
    </message>
    <message>
        <source>Entries:</source>
        <translation>Einträge:</translation>
    </message>
    <message>
        <source>Tolerance:</source>
        <translation>Toleranz:</translation>
    </message>
    <message>
        <source>Convention:</source>
        <translation>Konvention:</translation>
    </message>
    <message>
        <source>Numbers:</source>
        <translation>Zahlen:</translation>
    </message>
    <message>
        <source>Decimals:</source>
        <translation>Dezimalen:</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>Skalierung:</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>Versatz:</translation>
    </message>
    <message>
        <source>cap: %1</source>
        <translation>Obergrenze: %1</translation>
    </message>
    <message>
        <source>A number does not read.</source>
        <translation>Eine Zahl ist nicht lesbar.</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <source>%1 points (%2 equidistant entries)</source>
        <translation>%1 Punkte (%2 äquidistante Einträge)</translation>
    </message>
    <message>
        <source>error as the drive runs it: %1 at master %2</source>
        <translation>Fehler, wie der Antrieb sie fährt: %1 bei Master %2</translation>
    </message>
</context>
<context>
    <name>orvane::ExportCommands</name>
    <message>
        <source>Export Graphs as &amp;PNG...</source>
        <translation>Diagramme als &amp;PNG exportieren...</translation>
    </message>
    <message>
        <source>Export Graphs as S&amp;VG...</source>
        <translation>Diagramme als S&amp;VG exportieren...</translation>
    </message>
    <message>
        <source>&amp;Copy Graphs as Picture</source>
        <translation>Diagramme als Bild &amp;kopieren</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a wildcard; nothing was saved.</source>
        <translation>„%1“ enthält einen Platzhalter; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>Choose a file name without * or ?.</source>
        <translation>Wählen Sie einen Dateinamen ohne * oder ?.</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 existiert bereits. Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>the picture could not be made</source>
        <translation>das Bild ließ sich nicht erzeugen</translation>
    </message>
    <message>
        <source>Cannot write %1; nothing was saved.</source>
        <translation>%1 lässt sich nicht schreiben; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>Copied the graphs as a picture</source>
        <translation>Diagramme als Bild kopiert</translation>
    </message>
    <message>
        <source>Export Design Shee&amp;t as PNG...</source>
        <translation>En&amp;twurfsblatt als PNG exportieren...</translation>
    </message>
    <message>
        <source>Export Design Sheet as SV&amp;G...</source>
        <translation>Entwurfsblatt als SV&amp;G exportieren...</translation>
    </message>
    <message>
        <source>P&amp;rint / Export PDF...</source>
        <translation>D&amp;rucken / PDF exportieren...</translation>
    </message>
    <message>
        <source>Untitled design</source>
        <translation>Unbenannter Entwurf</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>Slave</translation>
    </message>
    <message>
        <source>cycles/min</source>
        <translation>Zyklen/min</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/s</translation>
    </message>
    <message>
        <source>units</source>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Master speed: %1 %2 (%3 %4/s)</source>
        <translation>Master-Geschwindigkeit: %1 %2 (%3 %4/s)</translation>
    </message>
    <message>
        <source>master units</source>
        <translation>Master-Einheiten</translation>
    </message>
    <message>
        <source>%1 ≤ %2 %3</source>
        <translation>%1 ≤ %2 %3</translation>
    </message>
    <message>
        <source>%1: unbounded (%2 jumps at %3)</source>
        <translation>%1: unbeschränkt (%2 springt bei %3)</translation>
    </message>
    <message>
        <source>%1: %2 (peak %3 at %4)</source>
        <translation>%1: %2 (Spitze %3 bei %4)</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>exceeded</source>
        <translation>überschritten</translation>
    </message>
    <message>
        <source>position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>velocity</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>acceleration</source>
        <translation>Beschleunigung</translation>
    </message>
    <message>
        <source>jerk</source>
        <translation>Ruck</translation>
    </message>
    <message>
        <source>PNG pictures(*.png)</source>
        <translation>PNG-Bilder(*.png)</translation>
    </message>
    <message>
        <source>SVG pictures(*.svg)</source>
        <translation>SVG-Bilder(*.svg)</translation>
    </message>
    <message>
        <source>PDF documents(*.pdf)</source>
        <translation>PDF-Dokumente(*.pdf)</translation>
    </message>
</context>
<context>
    <name>orvane::FileCommands</name>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 existiert bereits. Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>%1 and %2 already exist. Do you want to replace them?</source>
        <translation>%1 und %2 existieren bereits. Möchten Sie sie ersetzen?</translation>
    </message>
    <message>
        <source>Save writes %1 and %2.</source>
        <translation>Speichern schreibt %1 und %2.</translation>
    </message>
    <message>
        <source>Save %1 as %2?</source>
        <translation>%1 als %2 speichern?</translation>
    </message>
    <message>
        <source>The name does not end in .%1, the suffix of that format.</source>
        <translation>Der Name endet nicht auf .%1, die Endung dieses Formats.</translation>
    </message>
    <message>
        <source>%1 has changed on disk since it was opened or saved here.</source>
        <translation>%1 wurde auf dem Datenträger geändert, seit es hier geöffnet oder gespeichert wurde.</translation>
    </message>
    <message>
        <source>Overwrite it with this design, or save the design under another name?</source>
        <translation>Mit diesem Entwurf überschreiben oder den Entwurf unter einem anderen Namen speichern?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a wildcard; nothing was saved.</source>
        <translation>„%1“ enthält einen Platzhalter; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>Choose a file name without * or ?.</source>
        <translation>Wählen Sie einen Dateinamen ohne * oder ?.</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>Saved %1 and %2</source>
        <translation>%1 und %2 gespeichert</translation>
    </message>
    <message>
        <source>The design</source>
        <translation>Der Entwurf</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved.</source>
        <translation>%1 hat ungespeicherte Änderungen.</translation>
    </message>
    <message>
        <source>Save them before they are lost?</source>
        <translation>Vor dem Verlust speichern?</translation>
    </message>
    <message>
        <source>%1; they do not keep %2 (Save As a profile keeps them).</source>
        <translation>%1; sie bewahren %2 nicht (Speichern unter als Profil bewahrt sie).</translation>
    </message>
    <message>
        <source>and</source>
        <translation>und</translation>
    </message>
    <message>
        <source>%1 keeps no %2: the design is not saved.</source>
        <translation>%1 bewahrt keine %2: der Entwurf ist nicht gespeichert.</translation>
    </message>
    <message>
        <source>or</source>
        <translation>oder</translation>
    </message>
    <message>
        <source>Range taken as %1 (the last master).</source>
        <translation>Bereich als %1 übernommen (der letzte Master).</translation>
    </message>
    <message>
        <source>The last record is not at slave 0, so it does not close the profile: its master %1 was taken as the master range.</source>
        <translation>Der letzte Datensatz liegt nicht bei Slave 0 und schließt das Profil daher nicht: sein Master %1 wurde als Master-Bereich übernommen.</translation>
    </message>
    <message>
        <source>Range taken as %1, one step short.</source>
        <translation>Bereich als %1 übernommen, einen Schritt zu kurz.</translation>
    </message>
    <message>
        <source>The records are evenly spaced and the closing one, %1, ends one step short of a round range.</source>
        <translation>Die Datensätze liegen gleichmäßig, und der schließende, %1, endet einen Schritt vor einem runden Bereich.</translation>
    </message>
    <message>
        <source>Use %1</source>
        <translation>%1 verwenden</translation>
    </message>
    <message>
        <source>The master range is %1.</source>
        <translation>Der Master-Bereich ist %1.</translation>
    </message>
</context>
<context>
    <name>orvane::GraphsView</name>
    <message>
        <source>unbounded</source>
        <translation>unbeschränkt</translation>
    </message>
    <message>
        <source>Beyond the range</source>
        <translation>Außerhalb des Bereichs</translation>
    </message>
    <message>
        <source>%1: the profile runs backwards</source>
        <translation>%1: das Profil läuft rückwärts</translation>
    </message>
    <message>
        <source>1 point below master 0</source>
        <translation>1 Punkt unter Master 0</translation>
    </message>
    <message>
        <source>%1 points below master 0</source>
        <translation>%1 Punkte unter Master 0</translation>
    </message>
    <message>
        <source>1 point beyond the master range</source>
        <translation>1 Punkt jenseits des Master-Bereichs</translation>
    </message>
    <message>
        <source>%1 points beyond the master range</source>
        <translation>%1 Punkte jenseits des Master-Bereichs</translation>
    </message>
    <message>
        <source>%1 unbounded</source>
        <translation>%1 unbeschränkt</translation>
    </message>
    <message>
        <source>%1 limit exceeded</source>
        <translation>%1: Grenze überschritten</translation>
    </message>
    <message>
        <source>&amp;Round axis ticks</source>
        <translation>&amp;Runde Achsenteilung</translation>
    </message>
</context>
<context>
    <name>orvane::HelpWindow</name>
    <message>
        <source>Orvane Manual</source>
        <translation>Orvane-Handbuch</translation>
    </message>
</context>
<context>
    <name>orvane::MachineDialog</name>
    <message>
        <source>Velocity limit</source>
        <translation>Geschwindigkeitsgrenze</translation>
    </message>
    <message>
        <source>Acceleration limit</source>
        <translation>Beschleunigungsgrenze</translation>
    </message>
    <message>
        <source>Jerk limit</source>
        <translation>Ruckgrenze</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Maschine</translation>
    </message>
    <message>
        <source>cycles/min</source>
        <translation>Zyklen/min</translation>
    </message>
    <message>
        <source>master units/s</source>
        <translation>Master-Einheiten/s</translation>
    </message>
    <message>
        <source>Master speed:</source>
        <translation>Master-Geschwindigkeit:</translation>
    </message>
    <message>
        <source>Speed unit:</source>
        <translation>Geschwindigkeitseinheit:</translation>
    </message>
    <message>
        <source>Master unit:</source>
        <translation>Master-Einheit:</translation>
    </message>
    <message>
        <source>Slave unit:</source>
        <translation>Slave-Einheit:</translation>
    </message>
    <message>
        <source>%1:</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a positive number.</source>
        <translation>%1: „%2“ ist keine positive Zahl.</translation>
    </message>
    <message>
        <source>Master speed</source>
        <translation>Master-Geschwindigkeit</translation>
    </message>
    <message>
        <source>Limits need a master speed.</source>
        <translation>Grenzen brauchen eine Master-Geschwindigkeit.</translation>
    </message>
    <message>
        <source>none: a step is unbounded</source>
        <translation>keine: ein Sprung ist unbeschränkt</translation>
    </message>
    <message>
        <source>Cycle time (s):</source>
        <translation>Zykluszeit (s):</translation>
    </message>
    <message>
        <source>Jump tolerance (of the largest value):</source>
        <translation>Sprungtoleranz (vom größten Wert):</translation>
    </message>
    <message>
        <source>slave units</source>
        <translation>Slave-Einheiten</translation>
    </message>
    <message>
        <source>Cycle time</source>
        <translation>Zykluszeit</translation>
    </message>
    <message>
        <source>Jump tolerance</source>
        <translation>Sprungtoleranz</translation>
    </message>
    <message>
        <source>The cycle time and the jump tolerance need a master speed.</source>
        <translation>Zykluszeit und Sprungtoleranz brauchen eine Master-Geschwindigkeit.</translation>
    </message>
    <message>
        <source>none: closes at slave 0</source>
        <translation>keine: schließt bei Slave 0</translation>
    </message>
    <message>
        <source>Slave period:</source>
        <translation>Slave-Periode:</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a number.</source>
        <translation>%1: „%2“ ist keine Zahl.</translation>
    </message>
    <message>
        <source>Slave period</source>
        <translation>Slave-Periode</translation>
    </message>
</context>
<context>
    <name>orvane::MainWindow</name>
    <message>
        <source>&amp;About Orvane...</source>
        <translation>&amp;Über Orvane...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Öffnen...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Recent &amp;Files</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Machine...</source>
        <translation>&amp;Maschine...</translation>
    </message>
    <message>
        <source>&amp;Lower graph</source>
        <translation>&amp;Unteres Diagramm</translation>
    </message>
    <message>
        <source>Reset &amp;zoom</source>
        <translation>&amp;Zoom zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Handbuch</translation>
    </message>
    <message>
        <source>Lan&amp;guage</source>
        <translation>&amp;Sprache</translation>
    </message>
    <message>
        <source>The language changes at the next start.</source>
        <translation>Die Sprache wechselt beim nächsten Start.</translation>
    </message>
    <message>
        <source>&amp;System language</source>
        <translation>&amp;Systemsprache</translation>
    </message>
    <message>
        <source>&amp;Copy	Ctrl+C</source>
        <translation>&amp;Kopieren	Strg+C</translation>
    </message>
    <message>
        <source>&amp;Paste	Ctrl+V</source>
        <translation>&amp;Einfügen	Strg+V</translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation>&amp;Löschen	Entf</translation>
    </message>
    <message>
        <source>Untitled* - %1</source>
        <translation>Unbenannt* - %1</translation>
    </message>
    <message>
        <source>Orvane did not end cleanly last time; a copy of the design was kept.</source>
        <translation>Orvane wurde zuletzt nicht sauber beendet; eine Kopie des Entwurfs wurde aufbewahrt.</translation>
    </message>
    <message>
        <source>Restore it? No removes the copy.</source>
        <translation>Wiederherstellen? Nein entfernt die Kopie.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Restored the design kept when Orvane last ended.</source>
        <translation>Der beim letzten Beenden von Orvane aufbewahrte Entwurf wurde wiederhergestellt.</translation>
    </message>
</context>
<context>
    <name>orvane::NumberText</name>
    <message>
        <source>is empty</source>
        <translation>ist leer</translation>
    </message>
    <message>
        <source>is not a number</source>
        <translation>ist keine Zahl</translation>
    </message>
    <message>
        <source>is not a finite number</source>
        <translation>ist keine endliche Zahl</translation>
    </message>
    <message>
        <source>is too large for a number</source>
        <translation>ist zu groß für eine Zahl</translation>
    </message>
</context>
<context>
    <name>orvane::PhysicalScale</name>
    <message>
        <source>slave units</source>
        <translation>Slave-Einh.</translation>
    </message>
</context>
<context>
    <name>orvane::PointEditor</name>
    <message>
        <source>%1: %2; nothing was changed.</source>
        <translation>%1: %2; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>%1: the box %2.</source>
        <translation>%1: das Feld %2.</translation>
    </message>
    <message>
        <source>Type one number such as 1.5, -2e3 or .5, with &quot;.&quot; as the decimal point.</source>
        <translation>Geben Sie eine Zahl wie 1.5, -2e3 oder .5 ein, mit „.“ als Dezimaltrennzeichen.</translation>
    </message>
    <message>
        <source>Master Position</source>
        <translation>Master-Position</translation>
    </message>
    <message>
        <source>Slave Position</source>
        <translation>Slave-Position</translation>
    </message>
    <message>
        <source>Master range</source>
        <translation>Master-Bereich</translation>
    </message>
    <message>
        <source>press Set or Enter to apply</source>
        <translation>Setzen oder Eingabe übernimmt</translation>
    </message>
    <message>
        <source>The point at master %1 took the slave %2.</source>
        <translation>Der Punkt bei Master %1 erhielt den Slave-Wert %2.</translation>
    </message>
    <message>
        <source>Copied %1 rows.</source>
        <translation>%1 Zeilen kopiert.</translation>
    </message>
    <message>
        <source>Line %1 of the pasted text is not &quot;master, slave&quot;: &quot;%2&quot;. Nothing was pasted.</source>
        <translation>Zeile %1 des eingefügten Textes ist nicht „Master, Slave“: „%2“. Nichts wurde eingefügt.</translation>
    </message>
    <message>
        <source>Paste two numbers a line, separated by a tab, &quot;;&quot; or &quot;,&quot;.</source>
        <translation>Fügen Sie zwei Zahlen je Zeile ein, getrennt durch Tabulator, „;“ oder „,“.</translation>
    </message>
    <message>
        <source>Pasted %1 points.</source>
        <translation>%1 Punkte eingefügt.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; %3.</source>
        <translation>%1: „%2“ %3.</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>Beschleunigung</translation>
    </message>
</context>
<context>
    <name>orvane::PointListModel</name>
    <message>
        <source>Master Position</source>
        <translation>Master-Position</translation>
    </message>
    <message>
        <source>Slave Position</source>
        <translation>Slave-Position</translation>
    </message>
    <message>
        <source>Law</source>
        <translation>Gesetz</translation>
    </message>
    <message>
        <source>Velocity (%1/%2)</source>
        <translation>Geschwindigkeit (%1/%2)</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Acceleration (%1/%2²)</source>
        <translation>Beschleunigung (%1/%2²)</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>Beschleunigung</translation>
    </message>
</context>
<context>
    <name>orvane::PointerView</name>
    <message>
        <source>master %1   position %2</source>
        <translation>Master %1   Position %2</translation>
    </message>
    <message>
        <source>
velocity %1   acceleration %2   jerk %3</source>
        <translation>
Geschwindigkeit %1   Beschleunigung %2   Ruck %3</translation>
    </message>
    <message>
        <source>   point %1 %2</source>
        <translation>   Punkt %1 %2</translation>
    </message>
    <message>
        <source>   end point %1</source>
        <translation>   Endpunkt %1</translation>
    </message>
    <message>
        <source>%1: %2; nothing was changed.</source>
        <translation>%1: %2; nichts wurde geändert.</translation>
    </message>
</context>
<context>
    <name>orvane::TemplatePage</name>
    <message>
        <source>Velocity</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>Beschleunigung</translation>
    </message>
    <message>
        <source>Jerk</source>
        <translation>Ruck</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Clear All</source>
        <translation>Alle lös&amp;chen</translation>
    </message>
    <message>
        <source>&amp;Add Point</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Se&amp;t</source>
        <translation>Se&amp;tzen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>Slave</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Laden</translation>
    </message>
    <message>
        <source>Spline could not be fitted through these points; showing Line.</source>
        <translation>Kein Spline durch diese Punkte möglich; Linear wird gezeigt.</translation>
    </message>
    <message>
        <source>&amp;Machine...</source>
        <translation>&amp;Maschine...</translation>
    </message>
    <message>
        <source>Master &amp;range: </source>
        <translation>Master-Be&amp;reich: </translation>
    </message>
    <message>
        <source>Master &amp;Position(PPU): </source>
        <translation>Master-&amp;Position(PPU): </translation>
    </message>
    <message>
        <source>Slave P&amp;osition(PPU): </source>
        <translation>Slave-P&amp;osition(PPU): </translation>
    </message>
    <message>
        <source>&amp;Interpolation Type: </source>
        <translation>&amp;Interpolationsart: </translation>
    </message>
</context>
<context>
    <name>orvane::UserPrompts</name>
    <message>
        <source>%1: not enough memory to compute the cam table</source>
        <translation>%1: nicht genug Speicher für die Kurventabelle</translation>
    </message>
    <message>
        <source>The profile is as it was.</source>
        <translation>Das Profil bleibt, wie es war.</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Breite:</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>&amp;Höhe:</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>Ü&amp;berschreiben</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
</context>
</TS>
