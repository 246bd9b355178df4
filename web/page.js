// The page: a file in, eb-com run on it as it runs on a computer, then its
// table to download, its transcript and warnings, eb-com-q's fit of the mass
// ratio, and the picture of the points eb-com-q read: the page reads no
// observation itself. Everything stays in the browser.
'use strict';

const inputName = 'ZYKWo_HJX12_RV12.txt';
const tableName = 'RV_HJX12_COM-EB_itter00.dat';
const pointsName = 'points.tsv';
const svgSpace = 'http://www.w3.org/2000/svg';
const $ = (id) => document.getElementById(id);

// Each program's WebAssembly, fetched once; every run is a fresh instance.
const binaries = {};
function binaryOf(program) {
  binaries[program] ??= fetch(program + '.wasm').then((response) => {
    if (!response.ok) throw new Error(program + '.wasm: ' + response.status + ' ' + response.statusText);
    return response.arrayBuffer();
  });
  return binaries[program];
}

async function run(program, files, args) {
  const create = program === 'eb-com' ? create_eb_com : create_eb_com_q;
  const result = await runProgram(create, files, args, {wasmBinary: await binaryOf(program)});
  const text = new TextDecoder();
  return {status: result.status, stdout: text.decode(result.stdout), stderr: text.decode(result.stderr),
          written: result.written};
}

let buildRatio = NaN;
let tableUrl = null;

async function start() {
  $('download').download = tableName;
  $('download').textContent = 'Download the table ' + tableName;
  try {
    const version = await run('eb-com', {}, ['--version']);
    const said = version.stdout.trim();
    buildRatio = Number(/= ([0-9.eE+-]+)\)$/.exec(said)?.[1]);
    $('build').textContent = 'This page runs ' + said + '.';
    $('file').disabled = false;
    $('convert').disabled = false;
  } catch (error) {
    $('build').textContent = 'The program could not be loaded: ' + error.message;
  }
}

// Every result of the file before: nothing of it may stand beside the next.
function clearResult() {
  $('result').hidden = true;
  if (tableUrl) URL.revokeObjectURL(tableUrl);
  tableUrl = null;
  $('download').removeAttribute('href');
  $('table-size').textContent = '';
  for (const id of ['transcript', 'warnings', 'fit-answer', 'panels']) $(id).replaceChildren();
}

async function convert(bytes, name) {
  const started = performance.now();
  clearResult();
  $('status').textContent = 'Converting ' + name + '…';
  const converted = await run('eb-com', {[inputName]: bytes}, []);
  const table = converted.written[tableName] ?? new Uint8Array();
  tableUrl = URL.createObjectURL(new Blob([table], {type: 'text/plain'}));
  $('download').href = tableUrl;
  $('table-size').textContent = '(' + table.length + ' bytes)';
  $('transcript').textContent = converted.stdout;
  $('warnings').textContent = converted.stderr.replace(/^eb-com: /gm, '') || 'None: every line was read whole.';

  const fitted = await fit(bytes);
  const summary = summaryOf(converted.stdout);
  drawPanels(fitted.points, summary, fitted.fit);
  $('result').hidden = false;
  const milliseconds = Math.round(performance.now() - started);
  $('result').dataset.milliseconds = milliseconds;
  $('status').textContent = name + ': ' + (summary.count ?? 0) + ' observations converted, exit status ' +
      converted.status + ' (' + milliseconds + ' ms).';
}

function summaryOf(transcript) {
  const value = (label) => Number(new RegExp('\\t ' + label + ' = (\\S+)').exec(transcript)?.[1]);
  return {count: value('liczba obserwacji'), vMax: value('V max'), vMin: value('V min')};
}

// The rows of a tab-separated table whose first line names its columns
// (after a '#', if any), as objects by those names.
function rowsOf(text) {
  const lines = text.split('\n').filter((line) => line !== '');
  const names = (lines.shift() ?? '').replace(/^# /, '').split('\t');
  return lines.map((line) => {
    const values = line.split('\t');
    return Object.fromEntries(names.map((name, i) => [name, values[i]]));
  });
}

// eb-com-q's reading of the file and its fit: the points it drew from the
// lines, each with its residual, and q and gamma where a line could be
// fitted. Every panel draws these points and no others.
async function fit(bytes) {
  const answer = await run('eb-com-q', {[inputName]: bytes}, ['--format=tsv', '--points=' + pointsName]);
  const points = rowsOf(new TextDecoder().decode(answer.written[pointsName] ?? new Uint8Array())).map((row) => ({
    line: row.line, abscissa: Number(row.abscissa), v1: Number(row.v1), v2: Number(row.v2),
    error1: row.error1 === '' ? null : Number(row.error1), error2: row.error2 === '' ? null : Number(row.error2),
    vcm: Number(row.vcm), outlying: row.outlying === '1'}));
  const said = answer.stderr.replace(/^eb-com-q: /gm, '').trim();
  const result = answer.status === 0 ? rowsOf(answer.stdout)[0] : null;
  showFit(result, said);
  return {points, fit: result && {q: Number(result.q), gamma: Number(result.gamma), said: result.q_as_shown}};
}

function showFit(result, said) {
  const answer = $('fit-answer');
  const add = (tag, text) => answer.appendChild(Object.assign(document.createElement(tag), {textContent: text}));
  if (result) {
    const list = answer.appendChild(document.createElement('dl'));
    const outlying = result.outlying_lines ? result.outlying_lines.split(',').join(', ') : 'none';
    for (const [term, value] of [['q = M2/M1', result.q_as_shown], ['γ (systemic velocity)', result.gamma_as_shown],
                                 ['reduced χ²', result.reduced_chi2], ['points', result.n],
                                 ['outlying lines', outlying]]) {
      list.appendChild(Object.assign(document.createElement('dt'), {textContent: term}));
      list.appendChild(Object.assign(document.createElement('dd'), {textContent: value}));
    }
  } else {
    add('p', 'No mass ratio could be fitted:');
  }
  if (said) add('pre', said);
}

// The least and largest of many values: spreading them into Math.min
// would overflow the stack.
function extent(values) {
  let low = Infinity, high = -Infinity;
  for (const value of values) {
    if (value < low) low = value;
    if (value > high) high = value;
  }
  return [low, high];
}

// An axis a little wider than its values, with round steps (1, 2 or 5
// times a power of ten).
function ticksOf([low, high]) {
  if (!(high > low)) [low, high] = [low - 1, high + 1];
  const margin = (high - low) * 0.05;
  [low, high] = [low - margin, high + margin];
  const rough = (high - low) / 5;
  const power = Math.pow(10, Math.floor(Math.log10(rough)));
  const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= rough);
  const ticks = [];
  for (let t = Math.ceil(low / step) * step; t <= high + step * 1e-9; t += step) ticks.push(Number(t.toPrecision(12)));
  return {low, high, ticks};
}

function svgElement(tag, attributes, text) {
  const element = document.createElementNS(svgSpace, tag);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  if (text !== undefined) element.textContent = text;
  return element;
}

// One panel: series of points as one path each (a dot a point, fast for a
// hundred thousand), lines, axes with their ticks and labels, a key.
function panel({id, title, xLabel, yLabel, series, lines = [], marks = [], yExtra = []}) {
  const width = 560, height = 340, left = 64, right = 16, top = 52, bottom = 48;
  const xs = series.flatMap((s) => s.points.map((p) => p[0]));
  const ys = series.flatMap((s) => s.points.map((p) => p[1])).concat(yExtra);
  const xAxis = ticksOf(extent(xs));
  const yAxis = ticksOf(extent(ys));
  const x = (value) => left + (value - xAxis.low) / (xAxis.high - xAxis.low) * (width - left - right);
  const y = (value) => height - bottom - (value - yAxis.low) / (yAxis.high - yAxis.low) * (height - top - bottom);
  const svg = svgElement('svg', {id, viewBox: `0 0 ${width} ${height}`, role: 'img', 'aria-labelledby': id + '-title'});
  svg.appendChild(svgElement('title', {id: id + '-title'}, title));
  svg.appendChild(svgElement('text', {x: width / 2, y: 18, 'text-anchor': 'middle', class: 'title'}, title));
  const clip = svgElement('clipPath', {id: id + '-clip'});
  clip.appendChild(svgElement('rect', {x: left, y: top, width: width - left - right, height: height - top - bottom}));
  svg.appendChild(clip);
  for (const t of xAxis.ticks) {
    svg.appendChild(svgElement('line', {x1: x(t), x2: x(t), y1: top, y2: height - bottom, class: 'grid'}));
    svg.appendChild(svgElement('text', {x: x(t), y: height - bottom + 16, 'text-anchor': 'middle', class: 'tick'}, t));
  }
  for (const t of yAxis.ticks) {
    svg.appendChild(svgElement('line', {x1: left, x2: width - right, y1: y(t), y2: y(t), class: 'grid'}));
    svg.appendChild(svgElement('text', {x: left - 6, y: y(t) + 4, 'text-anchor': 'end', class: 'tick'}, t));
  }
  svg.appendChild(svgElement('rect', {x: left, y: top, width: width - left - right, height: height - top - bottom,
                                      class: 'frame'}));
  svg.appendChild(svgElement('text', {x: (left + width - right) / 2, y: height - 10, 'text-anchor': 'middle',
                                      class: 'axis-label'}, xLabel));
  svg.appendChild(svgElement('text', {x: 16, y: (top + height - bottom) / 2, 'text-anchor': 'middle', class: 'axis-label',
                                      transform: `rotate(-90 16 ${(top + height - bottom) / 2})`}, yLabel));
  const plot = svgElement('g', {'clip-path': `url(#${id}-clip)`});
  svg.appendChild(plot);
  for (const line of lines) {
    const [x1, x2] = [xAxis.low, xAxis.high];
    plot.appendChild(svgElement('line', {x1: x(x1), x2: x(x2), y1: y(line.at(x1)), y2: y(line.at(x2)),
                                         stroke: line.color, class: 'line' + (line.dashed ? ' dashed' : '')}));
  }
  for (const mark of marks) {
    plot.appendChild(svgElement('line', {x1: left, x2: width - right, y1: y(mark.y), y2: y(mark.y), stroke: mark.color,
                                         class: 'line dashed'}));
    svg.appendChild(svgElement('text', {x: left + 6, y: y(mark.y) + mark.offset, class: 'mark'}, mark.label));
  }
  for (const s of series) {
    // Error bars, where a point has them, as one path under the points.
    const bars = s.points.filter((p) => p[2] != null).map((p) =>
      `M${x(p[0] - p[2]).toFixed(1)} ${y(p[1]).toFixed(1)}H${x(p[0] + p[2]).toFixed(1)}` +
      `M${x(p[0]).toFixed(1)} ${y(p[1] - p[3]).toFixed(1)}V${y(p[1] + p[3]).toFixed(1)}`).join('');
    if (bars) plot.appendChild(svgElement('path', {d: bars, stroke: s.color, class: 'bars'}));
    const d = s.points.map((p) => `M${x(p[0]).toFixed(1)} ${y(p[1]).toFixed(1)}h0`).join('');
    plot.appendChild(svgElement('path', {d, stroke: s.color, class: 'points', 'data-count': s.points.length,
                                         'data-series': s.label}));
  }
  // The key above the plot, its items one after another.
  const key = svgElement('g', {class: 'key'});
  let keyX = left;
  for (const item of [...series, ...lines]) {
    key.appendChild(svgElement('line', {x1: keyX, x2: keyX + 18, y1: top - 14, y2: top - 14, stroke: item.color,
                                        class: item.points ? 'key-dot' : 'line' + (item.dashed ? ' dashed' : '')}));
    key.appendChild(svgElement('text', {x: keyX + 24, y: top - 10}, item.label));
    keyX += 24 + 6.6 * item.label.length + 16;
  }
  svg.appendChild(key);
  return svg;
}

function drawPanels(points, summary, fitted) {
  const panels = $('panels');
  if (points.length === 0) {
    panels.appendChild(Object.assign(document.createElement('p'), {
      textContent: 'No line holds an abscissa and both velocities, so there is nothing to draw: ' +
                   'the warnings say what eb-com and eb-com-q read.'}));
    return;
  }
  const timed = points.filter((p) => Number.isFinite(p.abscissa));
  const [smallest] = extent(timed.map((p) => p.abscissa));
  const offset = smallest >= 1000 ? Math.floor(smallest) : 0;
  const abscissaLabel = offset ? `abscissa − ${offset}` : 'abscissa';
  panels.appendChild(panel({
    id: 'velocities', title: 'Both velocities against the abscissa', xLabel: abscissaLabel, yLabel: 'radial velocity',
    series: [{label: 'v1', color: '#d62728', points: timed.map((p) => [p.abscissa - offset, p.v1])},
             {label: 'v2', color: '#1f77b4', points: timed.map((p) => [p.abscissa - offset, p.v2])}]}));
  const spread = (summary.vMax - summary.vMin) || 0.01;
  panels.appendChild(panel({
    id: 'vcm', title: 'vcm on its own scale: is it flat?', xLabel: abscissaLabel, yLabel: `vcm at q = ${buildRatio}`,
    series: [{label: 'vcm', color: '#222222', points: timed.map((p) => [p.abscissa - offset, p.vcm])}],
    marks: [{y: summary.vMax, label: 'V max = ' + summary.vMax.toFixed(6), color: '#2ca02c', offset: -5},
            {y: summary.vMin, label: 'V min = ' + summary.vMin.toFixed(6), color: '#2ca02c', offset: 14}],
    yExtra: [summary.vMax + spread / 4, summary.vMin - spread / 4]}));
  const gamma = points.reduce((sum, p) => sum + p.vcm, 0) / points.length;
  const lines = [{label: `q = ${buildRatio} (eb-com's)`, color: '#222222',
                  at: (v2) => (1 + buildRatio) * gamma - buildRatio * v2}];
  if (fitted) {
    lines.push({label: `fitted q = ${fitted.said}`, color: '#ff7f0e', dashed: true,
                at: (v2) => (1 + fitted.q) * fitted.gamma - fitted.q * v2});
  }
  const wilson = (chosen) => chosen.map((p) => [p.v2, p.v1, p.error2, p.error1]);
  const series = [{label: 'observations', color: '#9467bd', points: wilson(points.filter((p) => !p.outlying))}];
  const outlying = points.filter((p) => p.outlying);
  if (outlying.length) series.push({label: 'outlying', color: '#d62728', points: wilson(outlying)});
  panels.appendChild(panel({id: 'wilson', title: 'v1 against v2: is q right?', xLabel: 'v2', yLabel: 'v1', series,
                            lines}));
  if (points[0].error1 !== null) {
    panels.appendChild(Object.assign(document.createElement('p'), {
      textContent: 'The file gives errors: eb-com reads three numbers a line, so its table and its V max and ' +
                   'V min are of error1 as v2. The panels draw v1 and v2 as eb-com-q read them.'}));
  }
}

async function convertFile(file) {
  try {
    await convert(new Uint8Array(await file.arrayBuffer()), file.name);
  } catch (error) {
    $('status').textContent = file.name + ': ' + error.message;
  }
}

$('file').addEventListener('change', () => {
  if ($('file').files.length) convertFile($('file').files[0]);
});
$('convert').addEventListener('click', () => {
  convert(new TextEncoder().encode($('pasted').value), 'the pasted text')
      .catch((error) => $('status').textContent = error.message);
});
const drop = $('drop');
drop.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  if (event.dataTransfer.files.length) convertFile(event.dataTransfer.files[0]);
});
start();
