// The workers' client: the programs run in workers, one for each lane of
// work (the fit and what follows it, the motion, a typed ratio), so that
// a ratio typed while the scan runs waits for no scan. Each program's
// WebAssembly is fetched and compiled once and handed to every worker; one
// that could not be fetched is fetched again next time. A worker that fails
// says why, to every run it held; ending the busy workers (a new file)
// drops what they were doing, and their runs end as stale.
'use strict';

class StaleRun extends Error {
  constructor() {
    super('stale');
    this.name = 'StaleRun';
  }
}

class Programs {
  constructor() {
    this.modules = {};
    this.workers = {};
    this.pending = new Map();
    this.nextId = 0;
  }

  moduleOf(program) {
    if (!this.modules[program]) {
      const compiled = fetch(program + '.wasm').then((response) => {
        if (!response.ok) throw new Error(`${program}.wasm could not be fetched: ${response.status} ${response.statusText}`);
        return response.arrayBuffer();
      }).then((bytes) => WebAssembly.compile(bytes));
      this.modules[program] = compiled;
      compiled.catch(() => {
        if (this.modules[program] === compiled) delete this.modules[program];
      });
    }
    return this.modules[program];
  }

  workerOf(lane) {
    if (this.workers[lane]) return this.workers[lane];
    const worker = new Worker('worker.js');
    worker.onmessage = ({data: {id, result, error}}) => {
      worker.answered = true;
      const run = this.pending.get(id);
      if (!run) return;
      this.pending.delete(id);
      if (error) {
        run.reject(new Error(error));
      } else {
        run.resolve(result);
      }
    };
    // A worker that cannot start (its scripts not fetched) or that stops:
    // its runs fail with the reason, and the next run starts a new one. One
    // that never answered is started once more first, for its runs: a
    // script's fetch may fail once where workers come and go quickly.
    worker.onerror = (event) => {
      event.preventDefault();
      const why = new Error('the programs\' worker failed: ' + (event.message || 'its scripts could not be loaded'));
      const runs = [...this.pending.entries()].filter(([, run]) => run.worker === worker);
      if (!worker.answered && runs.every(([, run]) => !run.retried)) {
        worker.terminate();
        delete this.workers[lane];
        for (const [id, run] of runs) {
          run.retried = true;
          run.worker = this.workerOf(lane);
          run.worker.postMessage({id, ...run.message});
        }
        return;
      }
      this.end(lane, why);
    };
    worker.onmessageerror = () => this.end(lane, new Error('the programs\' answer could not be read'));
    this.workers[lane] = worker;
    return worker;
  }

  // Runs a program in a lane's worker: read says what to read of its output
  // (see worker.js).
  async run(lane, program, files, args, read) {
    const module = await this.moduleOf(program);
    return new Promise((resolve, reject) => {
      const id = ++this.nextId;
      const worker = this.workerOf(lane);
      const message = {program, module, files, args, read};
      this.pending.set(id, {resolve, reject, worker, message});
      worker.postMessage({id, ...message});
    });
  }

  // Ends a lane's worker: its runs fail with why, or as stale.
  end(lane, why = new StaleRun()) {
    const worker = this.workers[lane];
    if (!worker) return;
    worker.terminate();
    delete this.workers[lane];
    for (const [id, run] of this.pending) {
      if (run.worker !== worker) continue;
      this.pending.delete(id);
      run.reject(why);
    }
  }

  // Ends a lane's worker where it is still running something: a newer
  // request of the lane makes it stale.
  endIfBusy(lane) {
    const worker = this.workers[lane];
    for (const run of this.pending.values()) {
      if (run.worker === worker) {
        this.end(lane);
        return;
      }
    }
  }

  // Ends every worker still running something: a new file makes it stale.
  // The idle ones stay, ready.
  endAll() {
    for (const lane of Object.keys(this.workers)) this.endIfBusy(lane);
  }
}
