// The page: a file in, eb-com run on it as it runs on a computer, then its
// table to download (for eb-com's mass ratio or any other), its transcript
// and warnings, eb-com-q's fit of the mass ratio, and the picture of the
// points eb-com-q read: the page reads no observation itself. The programs
// run in a worker, off the page's thread. Everything stays in the browser.
'use strict';

const inputName = 'ZYKWo_HJX12_RV12.txt';
const tableName = 'RV_HJX12_COM-EB_itter00.dat';
const pointsName = 'points.tsv';
const scanName = 'scan.tsv';
const svgSpace = 'http://www.w3.org/2000/svg';
// The transcript's first and last lines shown; the whole is a download.
const shownTranscriptLines = 200;
// Series of more points than this are painted on a canvas rather than drawn
// as SVG.
const pathPointsAtMost = 5000;
const $ = (id) => document.getElementById(id);

// Two workers, so that two runs go at once on two cores.
const pending = new Map();
let nextRun = 0;
const workers = [];
for (let i = 0; i < 2; ++i) {
  workers[i] = new Worker('worker.js');
  workers[i].onmessage = ({data: {id, result, error}}) => {
    const {resolve, reject} = pending.get(id);
    pending.delete(id);
    if (error) {
      reject(new Error(error));
    } else {
      resolve(result);
    }
  };
}

// A program's run in its worker: its status, its output and error as bytes,
// and the files it wrote.
function run(program, files, args, worker = 0) {
  return new Promise((resolve, reject) => {
    const id = nextRun++;
    pending.set(id, {resolve, reject});
    workers[worker].postMessage({id, program, files, args});
  });
}

let buildRatio = '';
// What the current file gave, for a new q to go on from; a later file or q
// makes what an earlier one still computes stale.
let current = null;
let generation = 0;
const urls = {};

async function start() {
  $('download').download = tableName;
  try {
    const version = await run('eb-com', {}, ['--version']);
    const said = textOf(version.stdout).trim();
    buildRatio = /= ([0-9.eE+-]+)\)$/.exec(said)?.[1] ?? '';
    $('build').textContent = 'This page runs ' + said + '.';
    $('ratio').value = buildRatio;
    for (const id of ['file', 'convert', 'ratio']) $(id).disabled = false;
  } catch (error) {
    $('build').textContent = 'The programs could not be loaded: ' + error.message;
  }
}

function offer(id, bytes, text) {
  if (urls[id]) URL.revokeObjectURL(urls[id]);
  urls[id] = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
  $(id).href = urls[id];
  if (text !== undefined) $(id).textContent = text;
}

// Every result of the file before: nothing of it may stand beside the next.
function clearResult() {
  $('result').hidden = true;
  for (const id of ['download', 'transcript-download']) {
    if (urls[id]) URL.revokeObjectURL(urls[id]);
    delete urls[id];
    $(id).removeAttribute('href');
  }
  $('use-fitted').disabled = true;
  for (const id of ['table-size', 'table-ratio']) $(id).textContent = '';
  for (const id of ['transcript', 'warnings', 'fit-answer', 'panels']) $(id).replaceChildren();
}

// The transcript's first and last lines, decoded alone: a hundred thousand
// lines need not become text to be offered whole as a download.
function showTranscript(bytes) {
  let head = 0, tail = bytes.length, hidden = 0;
  for (let lines = 0; lines < shownTranscriptLines && head < bytes.length; ++head) lines += bytes[head] === 10;
  for (let lines = 0; lines <= shownTranscriptLines && tail > head; --tail) lines += bytes[tail - 1] === 10;
  for (let i = head; i < tail; ++i) hidden += bytes[i] === 10;
  $('transcript').textContent = hidden === 0 ? textOf(bytes)
      : textOf(bytes.subarray(0, head)) + '… ' + hidden + ' lines not shown: download the whole transcript …' +
        textOf(bytes.subarray(tail));
  offer('transcript-download', bytes);
}

// started: when the user gave the file, for the time the status reports.
async function convert(bytes, name, started = performance.now()) {
  const mine = ++generation;
  clearResult();
  $('status').textContent = 'Converting ' + name + '…';
  // The table and the fit first, at once; the scan, a formula for every
  // point and ratio, after the table, its panel drawn when it comes.
  const files = {[inputName]: bytes};
  const [converted, fitted] = await Promise.all([
    run('eb-com', files, [], 0),
    run('eb-com-q', files, ['--format=tsv', '--points=' + pointsName], 1),
  ]);
  const scanning = run('eb-com-q', files, ['--format=tsv', '--scan-table=' + scanName], 0);
  if (mine !== generation) return;
  // The summary is the transcript's last lines.
  const summary = summaryOf(textOf(converted.stdout.subarray(-2048)));
  current = {bytes, name, table: converted.written[tableName] ?? new Uint8Array(), summary,
             fit: fitOf(fitted), points: pointsOf(fitted), scan: []};
  showTranscript(converted.stdout);
  $('warnings').textContent = textOf(converted.stderr).replace(/^eb-com: /gm, '') || 'None: every line was read whole.';
  showFit(current.fit, textOf(fitted.stderr).replace(/^eb-com-q: /gm, '').trim());
  $('ratio').value = buildRatio;
  showRatio(buildRatio, current.table, current.points);
  $('result').hidden = false;
  // The status once the page has painted what it shows.
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
  const milliseconds = Math.round(performance.now() - started);
  $('result').dataset.milliseconds = milliseconds;
  $('status').textContent = name + ': ' + (summary.count ?? 0) + ' observations converted, exit status ' +
      converted.status + ' (' + milliseconds + ' ms).';
  const scanned = await scanning;
  if (mine !== generation) return;
  current.scan = rowsOf(textOf(scanned.written[scanName]));
  drawScan(current.fit, current.scan);
}

// The table and the vcm panel for another q: eb-com's table as eb-com built
// for it writes it, from eb-com-q.
async function changeRatio(ratio) {
  if (!current) return;
  if (ratio === buildRatio) {
    showRatio(ratio, current.table, current.points);
    $('status').textContent = current.name + ': the table for q = ' + ratio + ', eb-com\'s.';
    return;
  }
  const mine = ++generation;
  $('status').textContent = 'Writing the table for q = ' + ratio + '…';
  const made = await run('eb-com-q', {[inputName]: current.bytes},
                         ['--format=tsv', '--table=' + tableName, '--q=' + ratio, '--points=' + pointsName]);
  if (mine !== generation) return;
  if (!made.written[tableName]) {
    $('status').textContent = 'No table for q = ' + ratio + ': ' + textOf(made.stderr).replace(/^eb-com-q: /gm, '').trim();
    return;
  }
  showRatio(ratio, made.written[tableName], pointsOf(made));
  $('status').textContent = current.name + ': the table for q = ' + ratio + '.';
}

function showRatio(ratio, table, points) {
  offer('download', table, 'Download the table ' + tableName);
  $('table-size').textContent = '(' + table.length + ' bytes)';
  $('table-ratio').textContent = 'for q = ' + ratio + (ratio === buildRatio ? ', eb-com\'s' : '');
  drawPanels(points, Number(ratio), current.fit, current.scan);
}

const textOf = (bytes) => new TextDecoder().decode(bytes ?? new Uint8Array());

function summaryOf(transcript) {
  const value = (label) => Number(new RegExp('\\t ' + label + ' = (\\S+)').exec(transcript)?.[1]);
  return {count: value('liczba obserwacji')};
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

// A figure of eb-com-q's tables, from its bytes: "%f"'s digits are an
// integer over a power of ten, both exact in a double below 2^53, so their
// quotient is the double nearest the decimal; anything else ("nan", "inf",
// longer figures) goes through Number.
function figureAt(bytes, first, last) {
  if (first === last) return NaN;
  let i = first;
  const negative = bytes[i] === 45;
  if (negative) ++i;
  let whole = 0, digits = 0, scale = 1, point = false;
  for (; i < last; ++i) {
    const c = bytes[i];
    if (c === 46 && !point) {
      point = true;
    } else if (c >= 48 && c <= 57) {
      whole = whole * 10 + (c - 48);
      ++digits;
      if (point) scale *= 10;
    } else {
      return Number(textOf(bytes.subarray(first, last)));
    }
  }
  if (digits > 15) return Number(textOf(bytes.subarray(first, last)));
  return (negative ? -whole : whole) / scale;
}

// The points eb-com-q read, each with its residual, as columns: every
// panel draws these and no others.
function pointsOf(answer) {
  const bytes = answer.written[pointsName] ?? new Uint8Array();
  const headerEnd = bytes.indexOf(10);
  const names = textOf(bytes.subarray(0, Math.max(headerEnd, 0))).replace(/^# /, '').split('\t');
  let n = 0;
  for (let i = headerEnd + 1; i < bytes.length; ++i) n += bytes[i] === 10;
  const points = {n, errorsGiven: false, set: null};
  for (const name of names) points[name] = name === 'set' ? new Array(n) : new Float64Array(n);
  let row = 0, field = 0, start = headerEnd + 1;
  for (let i = headerEnd + 1; i < bytes.length; ++i) {
    const c = bytes[i];
    if (c !== 9 && c !== 10) continue;
    const name = names[field];
    if (name === 'set') {
      points.set[row] = textOf(bytes.subarray(start, i));
    } else {
      points[name][row] = figureAt(bytes, start, i);
    }
    if (name === 'error1' && row === 0) points.errorsGiven = i > start;
    start = i + 1;
    ++field;
    if (c === 10) ++row, field = 0;
  }
  return points;
}

// The indices of the points that pass.
function chosen(points, passes) {
  const indices = [];
  for (let i = 0; i < points.n; ++i) if (passes(i)) indices.push(i);
  return indices;
}

function fitOf(answer) {
  const result = answer.status === 0 ? rowsOf(textOf(answer.stdout))[0] : null;
  return result && {...result, q: Number(result.q), qError: Number(result.q_error), gamma: Number(result.gamma)};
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
    $('use-fitted').disabled = false;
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
function panel({id, title, xLabel, yLabel, series, lines = [], marks = [], yExtra = [], verticals = []}) {
  const width = 560, height = 340, left = 64, right = 16, top = 52, bottom = 48;
  const xAxis = ticksOf(extent(series.flatMap((s) => extent(s.xs))));
  const yAxis = ticksOf(extent(series.flatMap((s) => extent(s.ys)).concat(yExtra)));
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
  // Upright lines, each with its band where it has one (a value and its
  // error), behind the points.
  for (const vertical of verticals) {
    if (vertical.band) {
      const [low, high] = vertical.band.map(x);
      plot.appendChild(svgElement('rect', {x: Math.min(low, high), y: top, width: Math.abs(high - low),
                                           height: height - top - bottom, class: 'band'}));
    }
    plot.appendChild(svgElement('line', {x1: x(vertical.x), x2: x(vertical.x), y1: top, y2: height - bottom,
                                         stroke: vertical.color, class: 'line dashed'}));
  }
  for (const mark of marks) {
    plot.appendChild(svgElement('line', {x1: left, x2: width - right, y1: y(mark.y), y2: y(mark.y), stroke: mark.color,
                                         class: 'line dashed'}));
    svg.appendChild(svgElement('text', {x: left + 6, y: y(mark.y) + mark.offset, class: 'mark'}, mark.label));
  }
  for (const s of series) {
    // Error bars, where a point has them, as one path under the points.
    const bars = [];
    for (let i = 0; s.exs && i < s.xs.length; ++i) {
      const [px, py] = [s.xs[i], s.ys[i]];
      bars.push(`M${x(px - s.exs[i]).toFixed(1)} ${y(py).toFixed(1)}H${x(px + s.exs[i]).toFixed(1)}` +
                `M${x(px).toFixed(1)} ${y(py - s.eys[i]).toFixed(1)}V${y(py + s.eys[i]).toFixed(1)}`);
    }
    if (bars.length) plot.appendChild(svgElement('path', {d: bars.join(''), stroke: s.color, class: 'bars'}));
    // Up to some thousands of points, a dot for each in one path; more are
    // painted on a canvas within the panel: a hundred thousand dots in SVG
    // take the browser most of a second to paint.
    const attributes = {class: 'points', 'data-count': s.xs.length, 'data-series': s.label};
    if (s.xs.length <= pathPointsAtMost) {
      const dots = [];
      for (let i = 0; i < s.xs.length; ++i) dots.push(`M${x(s.xs[i]).toFixed(1)} ${y(s.ys[i]).toFixed(1)}h0`);
      plot.appendChild(svgElement('path', {d: dots.join(''), stroke: s.color, ...attributes}));
    } else {
      const scale = 2;
      const canvas = document.createElementNS('http://www.w3.org/1999/xhtml', 'canvas');
      Object.assign(canvas, {width: scale * width, height: scale * height});
      Object.assign(canvas.style, {width: width + 'px', height: height + 'px'});
      const context = canvas.getContext('2d');
      context.fillStyle = s.color;
      for (let i = 0; i < s.xs.length; ++i) {
        context.fillRect(scale * x(s.xs[i]) - 4, scale * y(s.ys[i]) - 4, 8, 8);
      }
      const holder = svgElement('foreignObject', {x: 0, y: 0, width, height, ...attributes});
      holder.appendChild(canvas);
      plot.appendChild(holder);
    }
  }
  // The key above the plot, its items one after another.
  const key = svgElement('g', {class: 'key'});
  let keyX = left;
  for (const item of [...series, ...lines, ...verticals]) {
    key.appendChild(svgElement('line', {x1: keyX, x2: keyX + 18, y1: top - 14, y2: top - 14, stroke: item.color,
                                        class: item.xs ? 'key-dot' : 'line' + (item.dashed ? ' dashed' : '')}));
    key.appendChild(svgElement('text', {x: keyX + 24, y: top - 10}, item.label));
    keyX += 24 + 6.6 * item.label.length + 16;
  }
  svg.appendChild(key);
  return svg;
}

function drawPanels(points, ratio, fitted, scan) {
  const panels = $('panels');
  panels.replaceChildren();
  if (points.n === 0) {
    panels.appendChild(Object.assign(document.createElement('p'), {
      textContent: 'No line holds an abscissa and both velocities, so there is nothing to draw: ' +
                   'the warnings say what eb-com and eb-com-q read.'}));
    return;
  }
  // A series of the chosen points: x and y (and their errors) by column.
  const column = (indices, values, shift = 0) => {
    const picked = new Float64Array(indices.length);
    for (let k = 0; k < indices.length; ++k) picked[k] = values[indices[k]] - shift;
    return picked;
  };
  const timed = chosen(points, (i) => Number.isFinite(points.abscissa[i]));
  // Files are mostly in time order already: sorted only where they are not.
  if (timed.some((i, k) => k > 0 && points.abscissa[i] < points.abscissa[timed[k - 1]])) {
    timed.sort((a, b) => points.abscissa[a] - points.abscissa[b]);
  }
  const [smallest] = extent(column(timed, points.abscissa));
  const offset = smallest >= 1000 ? Math.floor(smallest) : 0;
  const abscissaLabel = offset ? `abscissa − ${offset}` : 'abscissa';
  const times = column(timed, points.abscissa, offset);
  panels.appendChild(panel({
    id: 'velocities', title: 'Both velocities against the abscissa', xLabel: abscissaLabel, yLabel: 'radial velocity',
    series: [{label: 'v1', color: '#d62728', xs: times, ys: column(timed, points.v1)},
             {label: 'v2', color: '#1f77b4', xs: times, ys: column(timed, points.v2)}]}));
  // V max and V min as eb-com's summary takes them: of every vcm that is a
  // number.
  const [vMin, vMax] = extent(points.vcm.filter((v) => !Number.isNaN(v)));
  const spread = (vMax - vMin) || 0.01;
  panels.appendChild(panel({
    id: 'vcm', title: 'vcm on its own scale: is it flat?', xLabel: abscissaLabel, yLabel: `vcm at q = ${ratio}`,
    series: [{label: 'vcm', color: '#222222', xs: times, ys: column(timed, points.vcm)}],
    marks: [{y: vMax, label: 'V max = ' + vMax.toFixed(6), color: '#2ca02c', offset: -5},
            {y: vMin, label: 'V min = ' + vMin.toFixed(6), color: '#2ca02c', offset: 14}],
    yExtra: [vMax + spread / 4, vMin - spread / 4]}));
  const gamma = points.vcm.reduce((sum, v) => sum + v, 0) / points.n;
  const lines = [{label: `q = ${ratio}`, color: '#222222', at: (v2) => (1 + ratio) * gamma - ratio * v2}];
  if (fitted) {
    lines.push({label: `fitted q = ${fitted.q_as_shown}`, color: '#ff7f0e', dashed: true,
                at: (v2) => (1 + fitted.q) * fitted.gamma - fitted.q * v2});
  }
  const wilson = (label, color, indices) => ({label, color, xs: column(indices, points.v2), ys: column(indices, points.v1),
    ...(points.errorsGiven ? {exs: column(indices, points.error2), eys: column(indices, points.error1)} : {})});
  // Each data set in a colour of its own; the outlying lines marked apart.
  const colours = ['#9467bd', '#17becf', '#8c564b', '#e377c2', '#bcbd22', '#7f7f7f'];
  const sets = points.set ? [...new Set(points.set)] : [''];
  const series = sets.map((set, k) => wilson(set || 'observations', colours[k % colours.length],
                                             chosen(points, (i) => !points.outlying[i] && points.set[i] === set)));
  const outlying = chosen(points, (i) => points.outlying[i] === 1);
  if (outlying.length) series.push(wilson('outlying', '#d62728', outlying));
  panels.appendChild(panel({id: 'wilson', title: 'v1 against v2: is q right?', xLabel: 'v2', yLabel: 'v1', series,
                            lines}));
  drawScan(fitted, scan);
  if (points.errorsGiven) {
    panels.appendChild(Object.assign(document.createElement('p'), {
      textContent: 'The file gives errors: eb-com reads three numbers a line, so its table and transcript take ' +
                   'error1 for v2; the table offered here is eb-com-q\'s, with the error of vcm. The panels draw ' +
                   'v1 and v2 as eb-com-q read them.'}));
  }
}

// V max - V min and the spread of vcm against q, where there is a fit and
// its scan has come: in place of the panel before, after the v1-v2 panel.
function drawScan(fitted, scan) {
  $('scan')?.remove();
  if (!fitted || !scan.length) return;
  const q = scan.map((row) => Number(row.q));
  $('wilson').after(panel({
    id: 'scan', title: 'How flat is vcm for each q?', xLabel: 'q = M2/M1', yLabel: 'km/s',
    series: [{label: 'V max − V min', color: '#222222', xs: q, ys: scan.map((row) => Number(row['V_max-V_min']))},
             {label: 'sd of vcm', color: '#1f77b4', xs: q, ys: scan.map((row) => Number(row.sd_vcm))}],
    verticals: [{label: 'fitted q ± σ', color: '#ff7f0e', x: fitted.q,
                 band: [fitted.q - fitted.qError, fitted.q + fitted.qError]}]}));
}

async function convertFile(file) {
  const started = performance.now();
  try {
    await convert(new Uint8Array(await file.arrayBuffer()), file.name, started);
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
// A q typed takes effect once confirmed: Enter, or leaving the field.
$('ratio').addEventListener('change', () => {
  changeRatio($('ratio').value.trim()).catch((error) => $('status').textContent = error.message);
});
$('use-fitted').addEventListener('click', () => {
  if (!current?.fit) return;
  // The fitted q to the digits eb-com-q's table takes for it.
  $('ratio').value = current.fit.q_for_table || current.fit.q_as_shown.split(' ')[0];
  $('ratio').dispatchEvent(new Event('change'));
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
