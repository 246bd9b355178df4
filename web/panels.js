// The panels of the picture, drawn from the programs' tables (the points
// eb-com-q read, its scan, the motion of the centre of mass and the
// periodogram): each an SVG with its axes, key and series. Series of more
// points than an SVG path paints quickly go on a canvas within it, painted
// in slices so that the page's thread is never held long.
'use strict';

const svgSpace = 'http://www.w3.org/2000/svg';
// Series of more points than this are painted on a canvas.
const pathPointsAtMost = 5000;
// Dots painted on a canvas between two turns of the page's thread.
const dotsInASlice = 10000;
const setColours = ['#9467bd', '#17becf', '#8c564b', '#e377c2', '#bcbd22', '#7f7f7f'];

const nextTurn = () => new Promise((resolve) => setTimeout(resolve));

// The least and largest of many values, NaN left out: spreading them into
// Math.min would overflow the stack.
function extent(values) {
  let low = Infinity, high = -Infinity;
  for (let i = 0; i < values.length; ++i) {
    const value = values[i];
    if (value < low) low = value;
    if (value > high) high = value;
  }
  return [low, high];
}

// An axis a little wider than its values, with round steps (1, 2 or 5
// times a power of ten).
function ticksOf([low, high]) {
  if (!Number.isFinite(low) || !Number.isFinite(high)) [low, high] = [0, 1];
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

// Every value less a shift.
function shifted(values, shift) {
  const all = new Float64Array(values.length);
  for (let i = 0; i < values.length; ++i) all[i] = values[i] - shift;
  return all;
}

// The values of the chosen indices, less a shift.
function pick(indices, values, shift = 0) {
  const picked = new Float64Array(indices.length);
  for (let k = 0; k < indices.length; ++k) picked[k] = values[indices[k]] - shift;
  return picked;
}

function indicesWhere(n, passes) {
  const indices = [];
  for (let i = 0; i < n; ++i) if (passes(i)) indices.push(i);
  return indices;
}

// One panel: series of points (a dot a point, with error bars where given;
// joined where a series is a curve), lines of functions, horizontal marks,
// upright lines with their bands, axes and a key. Returns the SVG at once
// and a promise of its canvases painted.
function panel({id, title, xLabel, yLabel, series, lines = [], marks = [], yExtra = [], verticals = []}) {
  const width = 560, height = 340, left = 64, right = 16, bottom = 48;
  // The key above the plot, in one row or, where it is too long, two.
  const keyItems = [...series, ...lines, ...verticals];
  const keyWidth = (item) => 24 + 6.6 * item.label.length + 16;
  const keyRows = keyItems.reduce((sum, item) => sum + keyWidth(item), 0) > width - left - right ? 2 : 1;
  const top = 38 + 14 * keyRows;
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
  const paintings = [];
  for (const s of series) {
    const attributes = {'data-count': s.xs.length, 'data-series': s.label};
    if (s.joined) {
      plot.appendChild(svgElement('path', {d: joinedPath(s.xs, s.ys, x, y), stroke: s.color, class: 'curve',
                                           ...attributes}));
      continue;
    }
    // Error bars, where a point has them, as one path under the points.
    if (s.exs && s.xs.length <= pathPointsAtMost) {
      const bars = [];
      for (let i = 0; i < s.xs.length; ++i) {
        const [px, py] = [s.xs[i], s.ys[i]];
        bars.push(`M${x(px - s.exs[i]).toFixed(1)} ${y(py).toFixed(1)}H${x(px + s.exs[i]).toFixed(1)}` +
                  `M${x(px).toFixed(1)} ${y(py - s.eys[i]).toFixed(1)}V${y(py + s.eys[i]).toFixed(1)}`);
      }
      plot.appendChild(svgElement('path', {d: bars.join(''), stroke: s.color, class: 'bars'}));
    }
    if (s.xs.length <= pathPointsAtMost) {
      const dots = [];
      for (let i = 0; i < s.xs.length; ++i) dots.push(`M${x(s.xs[i]).toFixed(1)} ${y(s.ys[i]).toFixed(1)}h0`);
      plot.appendChild(svgElement('path', {d: dots.join(''), stroke: s.color, class: 'points', ...attributes}));
    } else {
      // A hundred thousand dots in SVG take the browser most of a second
      // to paint: on a canvas within the panel, a slice at a time.
      const scale = 2;
      const canvas = document.createElementNS('http://www.w3.org/1999/xhtml', 'canvas');
      Object.assign(canvas, {width: scale * width, height: scale * height});
      Object.assign(canvas.style, {width: width + 'px', height: height + 'px'});
      const holder = svgElement('foreignObject', {x: 0, y: 0, width, height, class: 'points', ...attributes});
      holder.appendChild(canvas);
      plot.appendChild(holder);
      paintings.push(paintDots(canvas, s, (v) => scale * x(v), (v) => scale * y(v)));
    }
  }
  const key = svgElement('g', {class: 'key'});
  let keyX = left, keyY = top - 14 * keyRows;
  for (const item of keyItems) {
    if (keyX > left && keyX + keyWidth(item) > width - right && keyY < top - 14) keyX = left, keyY += 14;
    const dotted = item.xs && !item.joined;
    key.appendChild(svgElement('line', {x1: keyX, x2: keyX + 18, y1: keyY, y2: keyY, stroke: item.color,
                                        class: dotted ? 'key-dot' : 'line' + (item.dashed ? ' dashed' : '')}));
    key.appendChild(svgElement('text', {x: keyX + 24, y: keyY + 4}, item.label));
    keyX += keyWidth(item);
  }
  svg.appendChild(key);
  return {svg, painted: Promise.all(paintings)};
}

// The dots as one image: each marks its square of a mask, a slice of the
// points at a time, and the mask becomes the canvas's pixels at once. The
// browser rasterises one image rather than a rectangle for each of a
// hundred thousand points, which would hold its thread for most of a
// second; a dot whose centre another has taken adds nothing.
async function paintDots(canvas, s, x, y) {
  const {width, height} = canvas, half = 4;
  const covered = new Uint8Array(width * height), centres = new Uint8Array(width * height);
  for (let start = 0; start < s.xs.length; start += dotsInASlice) {
    await nextTurn();
    const end = Math.min(start + dotsInASlice, s.xs.length);
    for (let i = start; i < end; ++i) {
      const cx = Math.round(x(s.xs[i])), cy = Math.round(y(s.ys[i]));
      if (!(cx >= 0 && cx < width && cy >= 0 && cy < height) || centres[cy * width + cx]) continue;
      centres[cy * width + cx] = 1;
      for (let row = Math.max(cy - half, 0); row < Math.min(cy + half, height); ++row) {
        covered.fill(1, row * width + Math.max(cx - half, 0), row * width + Math.min(cx + half, width));
      }
    }
  }
  await nextTurn();
  const context = canvas.getContext('2d');
  const image = context.createImageData(width, height);
  const [red, green, blue] = [1, 3, 5].map((k) => parseInt(s.color.slice(k, k + 2), 16));
  for (let p = 0; p < covered.length; ++p) {
    if (!covered[p]) continue;
    image.data[4 * p] = red;
    image.data[4 * p + 1] = green;
    image.data[4 * p + 2] = blue;
    image.data[4 * p + 3] = 255;
  }
  context.putImageData(image, 0, 0);
}

// A curve through its points in the order given, at most two points for
// each pixel's column (its least and largest), so that a periodogram of a
// million frequencies is a path of a thousand.
function joinedPath(xs, ys, x, y) {
  const parts = [];
  let column = NaN, low = 0, high = 0;
  const flush = () => {
    if (Number.isNaN(column)) return;
    parts.push(`${parts.length ? 'L' : 'M'}${column.toFixed(1)} ${y(low).toFixed(1)}`);
    if (high !== low) parts.push(`L${column.toFixed(1)} ${y(high).toFixed(1)}`);
  };
  for (let i = 0; i < xs.length; ++i) {
    if (!Number.isFinite(ys[i])) continue;
    const px = Math.round(x(xs[i]) * 2) / 2;
    if (px !== column) {
      flush();
      column = px;
      low = high = ys[i];
    } else {
      low = Math.min(low, ys[i]);
      high = Math.max(high, ys[i]);
    }
  }
  flush();
  return parts.join('');
}

// The abscissa as the axes show it: Julian dates from a whole offset.
function abscissaAxis(abscissa) {
  const [smallest] = extent(abscissa);
  const offset = smallest >= 1000 ? Math.floor(smallest) : 0;
  return {offset, label: offset ? `abscissa − ${offset}` : 'abscissa'};
}

// Each data set in a colour of its own: the indices of its points that
// pass, with its name and colour.
function bySet(table, passes) {
  const names = table.setNames.length ? table.setNames : [''];
  return names.map((name, k) => ({
    name: name || 'observations',
    color: setColours[k % setColours.length],
    indices: indicesWhere(table.n, (i) => (table.setIndex ? table.setIndex[i] === k : true) && passes(i)),
  }));
}

function velocitiesPanel(points) {
  const axis = abscissaAxis(points.columns.abscissa);
  const times = shifted(points.columns.abscissa, axis.offset);
  return panel({
    id: 'velocities', title: 'Both velocities against the abscissa', xLabel: axis.label, yLabel: 'radial velocity',
    series: [{label: 'v1', color: '#d62728', xs: times, ys: points.columns.v1},
             {label: 'v2', color: '#1f77b4', xs: times, ys: points.columns.v2}]});
}

// vcm on its own scale, with V max and V min as eb-com's summary takes
// them: of every vcm that is a number.
function vcmPanel(points, ratio) {
  const axis = abscissaAxis(points.columns.abscissa);
  const vcm = points.columns.vcm;
  const [vMin, vMax] = extent(vcm);
  const spread = (vMax - vMin) || 0.01;
  return panel({
    id: 'vcm', title: 'vcm on its own scale: is it flat?', xLabel: axis.label, yLabel: `vcm at q = ${ratio}`,
    series: [{label: 'vcm', color: '#222222', xs: shifted(points.columns.abscissa, axis.offset), ys: vcm}],
    marks: [{y: vMax, label: 'V max = ' + vMax.toFixed(6), color: '#2ca02c', offset: -5},
            {y: vMin, label: 'V min = ' + vMin.toFixed(6), color: '#2ca02c', offset: 14}],
    yExtra: [vMax + spread / 4, vMin - spread / 4]});
}

// v1 against v2, each data set in its colour, the outlying lines apart,
// with the line of the table's q and the fitted one through the fitted
// gamma (each set's own where there are sets, the first's drawn).
function wilsonPanel(points, ratio, fit) {
  const c = points.columns;
  const errorsGiven = points.n > 0 && !Number.isNaN(c.error1[0]);
  const gamma = fit ? Number(fit.gamma) : c.vcm.reduce((sum, v) => sum + v, 0) / Math.max(points.n, 1);
  const lines = [{label: `q = ${ratio}`, color: '#222222', at: (v2) => (1 + ratio) * gamma - ratio * v2}];
  if (fit) {
    const q = Number(fit.q);
    lines.push({label: `fitted q = ${fit.q_as_shown}`, color: '#ff7f0e', dashed: true,
                at: (v2) => (1 + q) * gamma - q * v2});
  }
  const series = (label, color, indices) => ({label, color, xs: pick(indices, c.v2), ys: pick(indices, c.v1),
    ...(errorsGiven ? {exs: pick(indices, c.error2), eys: pick(indices, c.error1)} : {})});
  const all = bySet(points, (i) => c.outlying[i] !== 1).map((set) => series(set.name, set.color, set.indices));
  const outlying = indicesWhere(points.n, (i) => c.outlying[i] === 1);
  if (outlying.length) all.push(series('outlying', '#d62728', outlying));
  return panel({id: 'wilson', title: 'v1 against v2: is q right?', xLabel: 'v2', yLabel: 'v1', series: all, lines});
}

// V max - V min and the spread of vcm against q (each data set at its
// zero point), the fitted q and its band.
function scanPanel(scan, fit) {
  const q = Number(fit.q), error = Number(fit.q_error);
  return panel({
    id: 'scan', title: 'How flat is vcm for each q?', xLabel: 'q = M2/M1', yLabel: 'km/s',
    series: [{label: 'V max − V min', color: '#222222', joined: true, xs: scan.columns.q,
              ys: scan.columns['V_max-V_min']},
             {label: 'sd of vcm', color: '#1f77b4', joined: true, xs: scan.columns.q, ys: scan.columns.sd_vcm}],
    verticals: [{label: 'fitted q ± σ', color: '#ff7f0e', x: q, band: [q - error, q + error]}]});
}

// vcm less its set's gamma against the abscissa, at the chosen motion's q,
// with the motion's gamma(t): does the centre of mass move?
function motionPanel(motion) {
  const c = motion.columns;
  const axis = abscissaAxis(c.abscissa);
  const series = bySet(motion, () => true).map((set) => ({
    label: motion.setNames.length ? set.name : 'vcm − γ', color: set.color,
    xs: pick(set.indices, c.abscissa, axis.offset), ys: pick(set.indices, c.vcm_motion)}));
  // The curve through the points in time order, where few enough to sort.
  const timed = indicesWhere(motion.n, () => true);
  if (timed.length <= pathPointsAtMost) timed.sort((a, b) => c.abscissa[a] - c.abscissa[b]);
  series.push({label: 'γ(t) − γ, the chosen motion', color: '#ff7f0e', joined: timed.length <= pathPointsAtMost,
               xs: pick(timed, c.abscissa, axis.offset), ys: pick(timed, c.gamma_motion)});
  return panel({id: 'motion', title: 'vcm − γ against the abscissa: does the centre of mass move?',
                xLabel: axis.label, yLabel: 'vcm − γ (km/s)', series});
}

// The periodogram of vcm, with the powers of the false-alarm probabilities
// 1% and 0.1%.
function periodogramPanel(periodogram) {
  const c = periodogram.columns;
  const marks = [];
  if (periodogram.levels) {
    marks.push({y: periodogram.levels.percent, label: 'false alarm 1%', color: '#2ca02c', offset: 14},
               {y: periodogram.levels.permille, label: 'false alarm 0.1%', color: '#d62728', offset: -5});
  }
  return panel({
    id: 'periodogram', title: 'The periodogram of vcm: a period?', xLabel: 'frequency (cycles per unit of the abscissa)',
    yLabel: 'power', series: [{label: 'power', color: '#222222', joined: true, xs: c.frequency, ys: c.power}], marks,
    yExtra: [0, ...marks.map((mark) => mark.y * 1.05)]});
}
