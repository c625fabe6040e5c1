// QSLastDetail: the billboard image of a shape's billboard detail level,
// built by the first shape instance with materials; the shape owns them.
#pragma once

class QSLastDetail
{
public:
   virtual ~QSLastDetail() = default;
};
