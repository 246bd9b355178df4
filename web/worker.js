// The programs run here, off the page's thread, so that the page answers
// while they work: each message names a program (with its WebAssembly,
// compiled once by the page), its files and arguments, and what to read of
// its output; the answer is the run's status, standard error, and what was
// asked for, read here into columns so that the page only draws.
'use strict';
importScripts('run_program.js', 'program_output.js', 'eb-com.js', 'eb-com-q.js');

const creators = {'eb-com': create_eb_com, 'eb-com-q': create_eb_com_q};

// A fresh instance of the compiled module for every run; where it cannot
// be made, the run fails rather than waits.
function instanceOf(module) {
  let fail;
  const failed = new Promise((resolve, reject) => fail = reject);
  const options = {
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module), fail);
      return {};
    },
  };
  return {options, failed};
}

// read: for 'stdout', 'rows' (a tab-separated answer), 'text' or 'bytes';
// for each product's path, 'columns', 'periodogram' or 'bytes'.
onmessage = async ({data: {id, program, module, files, args, read}}) => {
  try {
    const {options, failed} = instanceOf(module);
    const run = await Promise.race([runProgram(creators[program], files, args, options), failed]);
    const result = {status: run.status, stderr: textOf(run.stderr), products: {}};
    const moved = [];
    if (read.stdout === 'rows') {
      result.stdout = rowsOf(textOf(run.stdout));
    } else if (read.stdout === 'text') {
      result.stdout = textOf(run.stdout);
    } else {
      result.stdout = run.stdout;
      moved.push(run.stdout.buffer);
    }
    for (const [path, kind] of Object.entries(read)) {
      const bytes = run.products[path];
      if (path === 'stdout' || bytes === undefined) continue;
      if (kind === 'bytes') {
        result.products[path] = bytes;
        moved.push(bytes.buffer);
      } else {
        const table = kind === 'periodogram' ? periodogramOf(bytes) : columnsOf(bytes);
        result.products[path] = table;
        moved.push(...buffersOf(table));
      }
    }
    postMessage({id, result}, moved);
  } catch (error) {
    postMessage({id, error: String(error?.message ?? error)});
  }
};
