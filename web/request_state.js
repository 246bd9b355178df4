// The state of the page's requests: each request (a file, an option changed,
// a ratio typed) takes a token, and only the latest of its kind may show its
// answer. A file, or options, make a new reading: every answer for the one
// before is stale, a ratio's among them. A ratio makes only the ratio
// before stale: the scan of the same reading still arrives.
'use strict';

class Requests {
  constructor() {
    this.reading = 0;
    this.ratio = 0;
  }

  newReading() {
    ++this.ratio;
    return {reading: ++this.reading, ratio: this.ratio};
  }

  newRatio() {
    return {reading: this.reading, ratio: ++this.ratio};
  }

  isLatestReading(token) {
    return token.reading === this.reading;
  }

  isLatestRatio(token) {
    return token.reading === this.reading && token.ratio === this.ratio;
  }
}
